#pragma once

#include <map>
#include <memory>
#include <string>

#include "app/backend/errors/ErrorManager.h"
#include "app/backend/www/WWWManager.h"
#include "tests/app/backend/service_support/BackendServiceTest.h"

namespace ovf::test {

// The content API client and the error manager on the content service, with the screens and the
// other managers replaced by recorders, and the app at version 1.9.0. Every event of the client is
// counted by name.
class ContentClientTest : public BackendServiceTest {
  protected:
    void SetUp() override {
        BackendServiceTest::SetUp();
        errors = ErrorManager::Instance();
        errors->Init();
        errors->gateway(gateway);
        errors->appVersion("1.9.0");
        www = WWWManager::Instance();
        www->Init();
        www->partners(partners);
        const std::pair<const char*, WWWManager::WWWEvent*> events[] = {
            {"OnHomeDataReceived", &www->OnHomeDataReceived},
            {"OnPageDetailsReceived", &www->OnPageDetailsReceived},
            {"OnPagesDataReceived", &www->OnPagesDataReceived},
            {"OnSearchOptionsDataReceived", &www->OnSearchOptionsDataReceived},
            {"OnSearchResultsDataReceived", &www->OnSearchResultsDataReceived},
            {"OnSavedRecipesDataReceived", &www->OnSavedRecipesDataReceived},
            {"OnTopRecipesDataReceived", &www->OnTopRecipesDataReceived},
            {"OnRecipeDetailsReceived", &www->OnRecipeDetailsReceived},
            {"OnPollSubmitted", &www->OnPollSubmitted},
            {"OnRatingSubmitted", &www->OnRatingSubmitted},
            {"OnShoppingListRecipesDataReceived", &www->OnShoppingListRecipesDataReceived},
            {"OnPhotoFrameIDsReceived", &www->OnPhotoFrameIDsReceived},
        };
        for (const auto& [name, event] : events) {
            std::string key = name;
            event->Add([this, key] { ++raised[key]; });
        }
    }

    int Raised(const std::string& event) const {
        auto it = raised.find(event);
        return it == raised.end() ? 0 : it->second;
    }
    int RaisedInAll() const {
        int total = 0;
        for (const auto& [name, count] : raised) total += count;
        return total;
    }
    // Runs frames until the event was raised once more than `before`, or an alert appeared.
    bool AwaitEvent(const std::string& event, int before = 0) {
        return RunFramesUntil([&] { return Raised(event) > before || !gateway->alerts.empty(); }) &&
               Raised(event) > before;
    }
    bool AwaitAlert() {
        return RunFramesUntil([&] { return !gateway->alerts.empty(); });
    }

    std::shared_ptr<RecordingErrorGateway> gateway = std::make_shared<RecordingErrorGateway>();
    std::shared_ptr<RecordingPartners> partners = std::make_shared<RecordingPartners>();
    ErrorManager* errors = nullptr;
    WWWManager* www = nullptr;
    std::map<std::string, int> raised;
};

}  // namespace ovf::test
