#pragma once

#include <string>
#include <vector>

#include "app/screens/PageDetailsView.h"
#include "app/screens/PagesView.h"
#include "tests/app/screens/FeedTest.h"

namespace ovf::test {

// The article and video lists and pages in the real scene against the content service.
class PagesTest : public FeedTest {
  protected:
    static constexpr const char* VIEWS = "UIRoot/ViewsCanvasPortrait/ViewsContainer/";
    static constexpr const char* BAR = "UIRoot/ViewsCanvasPortrait/BottomBar/";

    PagesView& List(const char* view) const;
    PageDetailsView& Details(const char* view) const;
    // The uids of the cards a list shows, in order.
    std::vector<int32_t> CardUids(const char* view) const;
    // Taps a bottom-bar button and waits for its view.
    void TapBar(const char* button, const char* view);
    // Opens the page through its card on the list, as a tap would, and waits for the details view.
    void OpenCard(const char* list, int32_t uid, const char* details);
    // Taps the list's tag chip with this title and waits for the list to be shown again.
    void TapTag(const char* view, const std::string& title);
    bool Active(engine::Element* element) const { return element != nullptr && element->activeInHierarchy(); }
};

}  // namespace ovf::test
