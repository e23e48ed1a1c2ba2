/*
 * Passes a result on to whichever scene is current at the time of the call; without one, the log
 * names handler and receiver but omits the text.
 */
#include "app/device/BridgeMessages.h"

#include "engine/io/Log.h"
#include "engine/scene/Scene.h"

namespace ovf {

void SendBridgeMessage(const std::string& receiver, const std::string& handlerName, const std::string& text) {
    engine::Scene* scene = engine::Scene::current();
    if (!scene) {
        engine::log::Warn("Bridge result {} for {} dropped: no scene", handlerName, receiver);
        return;
    }
    scene->SendMessage(receiver, handlerName, text);
}

}  // namespace ovf
