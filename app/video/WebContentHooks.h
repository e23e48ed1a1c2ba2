#pragma once

#include "app/ui/UiErrorGateway.h"

namespace ovf {

// The failure gate's view of the web video and the web page: it asks whether either is open and
// cleans both up before it reports.
class WebContentErrorGateway : public UiErrorGateway {
  public:
    bool webVideoActiveOrLoading() const override;
    bool webPageActiveOrLoading() const override;
    void CleanUpWebPage() override;
    void StopAndCleanUpWebVideo() override;
};

// Makes the web video and the web page part of the app: the failure gate above, and the back key
// (Escape on the desktop), which closes an open web video or page before it goes to the views.
void InstallWebContentHooks();

}  // namespace ovf
