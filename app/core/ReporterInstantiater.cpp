/*
 * Awake asks the engine to destroy this component, not its element.
 */
#include "app/core/ReporterInstantiater.h"

namespace ovf {

void ReporterInstantiater::Awake() {
    engine::Destroy(this);
}

}  // namespace ovf
