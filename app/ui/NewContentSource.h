#pragma once

#include <memory>

namespace ovf {

// What the bottom bar asks when it decides the "new" badges of its videos and articles buttons. The
// new-content markers install their answer; until they do, nothing counts as new.
class NewContentSource {
  public:
    virtual ~NewContentSource() = default;

    // Whether the newest video of the last home answer came after the viewer last opened the video
    // list. Without a home answer yet, false.
    virtual bool VideosUpdatedSinceLastDisplay() const { return false; }
    // The same for the articles and the article list.
    virtual bool ArticlesUpdatedSinceLastDisplay() const { return false; }

    static const NewContentSource& Current();
    // An empty pointer puts the "nothing new" default back.
    static void Install(std::shared_ptr<const NewContentSource> source);
};

}  // namespace ovf
