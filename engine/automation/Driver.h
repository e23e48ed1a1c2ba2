#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/loop/Loop.h"

namespace engine {

class Element;
class InputSystem;
class Renderer;

// A step that did not do what it should: what was expected and what was found.
class DriverError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Operates the app the way a viewer would, on the loop's manual clock, so that runs repeat exactly:
// taps and drags go through the input system as a finger, text and keys as the keyboard. Paths name
// elements from the scene's root ("UIRoot/ViewsCanvasPortrait/...") or, starting with "./", from the
// current view, which the app makes known through the resolver. Every step runs the frames it needs.
// The driver must not outlive the loop, the input system or the renderer.
class Driver {
  public:
    Driver(Loop& loop, InputSystem& input, Renderer* renderer = nullptr);

    void currentViewResolver(std::function<Element*()> resolver) { resolver_ = std::move(resolver); }
    void outputFolder(std::string folder) { out_ = std::move(folder); }
    const std::string& outputFolder() const { return out_; }
    double frameTime() const { return frameTime_; }
    void frameTime(double seconds) { frameTime_ = seconds > 0 ? seconds : frameTime_; }

    // The element a path names; throws DriverError when there is none.
    Element* Resolve(const std::string& path) const;

    void Tap(const std::string& path);
    // From the element's centre by (dx, dy) in its canvas's units, y up, over a few frames.
    void Drag(const std::string& path, float dx, float dy);
    void Type(const std::string& text);
    void Key(const std::string& name);  // "Enter", "Backspace", "ctrl+a"
    void Back();
    void Rotate();
    void Pause();
    void Resume();
    void Wait(double seconds);
    // Runs frames until the element at path is shown (active in the hierarchy), for what happens at
    // its own pace outside the manual clock (a video decoding); throws after `realSeconds` of real time.
    void WaitFor(const std::string& path, double realSeconds);
    // Steps frames; none once the app was asked to end (its loop's quit request).
    void Frames(int count);
    bool appEnded() const { return loop_.quitRequested(); }
    // Writes DIR/NAME.png; returns the file's path.
    std::string Screenshot(const std::string& name);
    // The active scene as JSON: every active element's path, world rectangle (pixels, origin lower
    // left), text and whether it can be used.
    std::string DumpJson() const;
    std::string Dump(const std::string& name);
    void ExpectText(const std::string& path, const std::string& text);
    // Answers the file chooser that is open (engine/platform/gallery) with this file, or cancels it
    // (nothing), and runs the frames its closing takes. Throws when no chooser is open.
    void ChooseFile(const std::optional<std::string>& path);

    // The text an element shows: an input field's value, else its label's, else its first label's below.
    static std::string TextOf(const Element& element);

  private:
    std::string OutPath(const std::string& name, const char* extension) const;

    Loop& loop_;
    InputSystem& input_;
    Renderer* renderer_;
    std::function<Element*()> resolver_;
    std::string out_ = ".";
    double frameTime_ = 1.0 / 60;
};

}  // namespace engine
