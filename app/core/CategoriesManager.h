#pragma once

#include "app/backend/records/CategoriesIds.h"
#include "app/core/Singleton.h"

namespace ovf {

// The manager through which the app reaches the recipe categories that have an icon. The list itself
// belongs to the content records (CategoriesIds); this puts it on the scene as a singleton, so code
// that includes this header links ovf_app_backend as well.
class CategoriesManager : public Singleton<CategoriesManager>, public CategoriesIds {
  public:
    void Init() override { CategoriesIds::Init(); }
};

}  // namespace ovf
