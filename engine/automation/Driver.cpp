/*
 * Plays the part of a user and an observer for a running app: it finds elements by path, queues
 * input events and steps the loop so that the app handles them. Input goes through the InputSystem
 * queue and takes effect only when Frames steps the loop, so each action queues first and steps
 * after. Checks and dumps read the scene as it stands, without stepping. An expectation that is
 * not met is thrown as a DriverError whose text says what was expected and what was found.
 */
#include "engine/automation/Driver.h"

#include "engine/platform/gallery/FileChooser.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/input/InputSystem.h"
#include "engine/input/Raycaster.h"
#include "engine/platform/DeviceScreen.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Selectable.h"

namespace engine {

namespace {

// Down, move and up carry the same finger number, so that they belong to one gesture.
constexpr int kFinger = 0;

void JsonString(std::ostringstream& out, std::string_view text) {
    out << '"';
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out << "\\\"";
                break;
            case '\\':
                out << "\\\\";
                break;
            case '\n':
                out << "\\n";
                break;
            case '\r':
                out << "\\r";
                break;
            case '\t':
                out << "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                    out << buffer;
                } else {
                    out << static_cast<char>(c);
                }
        }
    }
    out << '"';
}

// Walks to the root and overwrites the scale at each enabled canvas, so the outermost one decides:
// a canvas of scale 1 inside one of scale 2 gives 2. Without a canvas the scale is 1.
float CanvasScale(const Element& element) {
    float scale = 1;
    for (const Element* e = &element; e; e = e->parent())
        if (Canvas* c = e->GetComponent<Canvas>(); c && c->enabled()) scale = c->scaleFactor();
    return scale;
}

// Writes a flat list, each parent before its children; nesting shows only in the paths. An
// inactive element ends the descent, so nothing below it is listed. The flag first is shared by
// the whole recursion and keeps the commas right across several roots.
void DumpElement(std::ostringstream& out, const Element& e, bool& first) {
    if (!e.activeInHierarchy()) return;
    out << (first ? "\n  " : ",\n  ");
    first = false;
    out << "{\"path\": ";
    JsonString(out, e.path());
    if (RectTransform* rt = e.GetComponent<RectTransform>()) {
        Rect r = rt->worldRect();
        out << ", \"rect\": [" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "]";
    }
    // Only elements with a text or field of their own get this entry. TextOf also looks into
    // children, so without the condition a label would be repeated on its ancestors.
    if (e.GetComponent<Text>() || e.GetComponent<InputField>()) {
        out << ", \"text\": ";
        JsonString(out, Driver::TextOf(e));
    }
    if (Selectable* s = e.GetComponent<Selectable>())
        out << ", \"interactable\": " << (s->IsInteractable() ? "true" : "false");
    out << "}";
    for (const auto& child : e.children()) DumpElement(out, *child, first);
}

}  // namespace

Driver::Driver(Loop& loop, InputSystem& input, Renderer* renderer)
    : loop_(loop), input_(input), renderer_(renderer) {}

// Finds an element or throws, so callers never get null. Paths starting with "./" are looked up
// from the current view, which is asked for on every call and may thus change between calls; other
// paths are looked up in the scene. The element may be inactive: callers that care check that
// themselves.
Element* Driver::Resolve(const std::string& path) const {
    Element* found = nullptr;
    if (path.starts_with("./") || path == ".") {
        Element* view = resolver_ ? resolver_() : nullptr;
        if (!view)
            throw DriverError("\"" + path +
                              "\" names an element of the current view, but there is no current view");
        // Both "." and "./" leave nothing here and mean the view itself, while "./Header/Title"
        // leaves "Header/Title".
        std::string rest = path.size() > 2 ? path.substr(2) : "";
        found = rest.empty() ? view : view->Find(rest);
    } else {
        found = loop_.scene().Find(path);
    }
    if (!found) throw DriverError("expected an element at \"" + path + "\", found none");
    return found;
}

void Driver::Tap(const std::string& path) {
    Element* target = Resolve(path);
    if (!target->activeInHierarchy())
        throw DriverError("expected \"" + path + "\" to be active, found it inactive");
    RectTransform* rt = target->GetComponent<RectTransform>();
    if (!rt) throw DriverError("expected \"" + path + "\" to have a rectangle, found none");
    Vector2 at = rt->worldRect().center();
    // The tap must land on the element (or something inside it), as a finger would.
    RaycastHit hit = RaycastTop(loop_.scene(), at);
    if (!hit.element || !hit.element->IsChildOf(target)) {
        const std::string expected = "expected \"" + path + "\" to take a tap at its centre, found ";
        if (hit.element) throw DriverError(expected + "\"" + hit.element->path() + "\" on top");
        // Nothing takes the touch there, often because the app blocks input for a while (a view's
        // transition, a popup's animation, a request under way): say so, for that is worth waiting for.
        // (What lies above it then is blocked too, or it would have been hit: a popup's overlay fading out.)
        for (const RaycastHit& under : RaycastAllIgnoringGroups(loop_.scene(), at)) {
            // Hits outside the target are passed over. The first one inside it settles the
            // question: either a group blocks it and is named in the error, or the general message
            // below applies.
            if (!under.element->IsChildOf(target)) continue;
            if (const CanvasGroup* group = RaycastBlockingGroup(*under.element))
                throw DriverError(expected + "input blocked there: the canvas group on \"" + group->element().path() +
                                  "\" lets no touches through (the app is waiting for something)");
            break;
        }
        throw DriverError(expected + "nothing that takes touches there");
    }
    // Press and release go into separate frames, so the app sees the finger down for one frame
    // before it lifts.
    input_.Queue({InputEvent::Kind::PointerDown, kFinger, at});
    Frames(1);
    input_.Queue({InputEvent::Kind::PointerUp, kFinger, at});
    Frames(1);
}

// Moves the finger from the element's centre in ten equal steps, one frame each, with a frame for
// the press and one for the release: twelve in all. Unlike Tap, it does not check what lies on top
// at the starting point.
void Driver::Drag(const std::string& path, float dx, float dy) {
    Element* target = Resolve(path);
    RectTransform* rt = target->GetComponent<RectTransform>();
    if (!rt || !target->activeInHierarchy())
        throw DriverError("expected \"" + path + "\" to be an active element with a rectangle");
    Vector2 from = rt->worldRect().center();
    // dx and dy are in canvas units, while the pointer moves in those of worldRect. At scale 2, a
    // drag of 100 covers 200, so 20 per step.
    Vector2 by = Vector2{dx, dy} * CanvasScale(*target);
    const int steps = 10;
    input_.Queue({InputEvent::Kind::PointerDown, kFinger, from});
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
        input_.Queue({InputEvent::Kind::PointerMove, kFinger, from + by * (static_cast<float>(i) / steps)});
        Frames(1);
    }
    input_.Queue({InputEvent::Kind::PointerUp, kFinger, from + by});
    Frames(1);
}

void Driver::Type(const std::string& text) {
    InputEvent e;
    e.kind = InputEvent::Kind::Text;
    e.text = text;
    input_.Queue(e);
    Frames(1);
}

void Driver::Key(const std::string& name) {
    unsigned modifiers = 0;
    std::string rest = name;
    for (;;) {
        auto plus = rest.find('+');
        // A plus sign at the very end is not a separator, so "ctrl++" leaves "+" as the key name.
        if (plus == std::string::npos || plus + 1 >= rest.size()) break;
        auto modifier = KeyFromName(rest.substr(0, plus));
        if (modifier == engine::Key::Control)
            modifiers |= kModControl;
        else if (modifier == engine::Key::Shift)
            modifiers |= kModShift;
        else
            throw DriverError("expected a modifier (ctrl, shift) in \"" + name + "\"");
        rest = rest.substr(plus + 1);
    }
    auto key = KeyFromName(rest);
    if (!key) throw DriverError("expected a key name, found \"" + name + "\"");
    // Ctrl+R turns the device instead of reaching the app: no key event is queued, and Rotate
    // steps its own frames.
    if (*key == engine::Key::R && (modifiers & kModControl)) return Rotate();
    InputEvent down;
    down.kind = InputEvent::Kind::KeyDown;
    down.key = *key;
    down.modifiers = modifiers;
    InputEvent up = down;
    up.kind = InputEvent::Kind::KeyUp;
    input_.Queue(down);
    // Press and release are queued together and handled in the same frame, with the same
    // modifiers.
    input_.Queue(up);
    Frames(1);
}

void Driver::Back() {
    Key("Escape");
}

void Driver::Rotate() {
    DeviceScreen::RotateDevice();
    Frames(2);  // the screen takes its new size, then the canvases their new layout
}

void Driver::Pause() {
    loop_.SetApplicationPaused(true);
    Frames(1);
}

void Driver::Resume() {
    loop_.SetApplicationPaused(false);
    Frames(1);
}

void Driver::Wait(double seconds) {
    // Written as a negated comparison so that NaN is rejected too.
    if (!(seconds >= 0) || seconds > 3600) throw DriverError("expected a wait between 0 and 3600 seconds");
    // Counts in loop time, without sleeping. Part of a frame is rounded up to a whole one; the
    // small subtraction keeps a rounding error from adding another, so 18.0000000001 gives 18
    // frames and not 19.
    Frames(static_cast<int>(std::ceil(seconds / frameTime_ - 1e-9)));
}

// The limit is in real time, unlike that of Wait, since what the app waits for may not follow the
// loop's clock. A requested quit also ends the wait, without an error.
void Driver::WaitFor(const std::string& path, double realSeconds) {
    if (!(realSeconds > 0) || realSeconds > 600) throw DriverError("expected a wait between 0 and 600 seconds");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    // A missing element, or a missing current view, means not shown yet, so the error from Resolve
    // becomes false and the polling goes on.
    auto shown = [&] {
        try {
            return Resolve(path)->activeInHierarchy();
        } catch (const DriverError&) {
            return false;
        }
    };
    while (!shown() && !loop_.quitRequested()) {
        if (std::chrono::steady_clock::now() > deadline)
            throw DriverError("expected " + path + " to show within " + std::to_string(realSeconds) +
                              " s, but it did not");
        loop_.Step(frameTime_);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void Driver::Frames(int count) {
    // The quit request is checked before every step, so once the app has asked to quit, further
    // driver calls step nothing.
    for (int i = 0; i < count && !loop_.quitRequested(); ++i) loop_.Step(frameTime_);
}

std::string Driver::OutPath(const std::string& name, const char* extension) const {
    // Keeps output inside the chosen folder. Two dots are refused anywhere, so "a..b" is rejected
    // as well.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos ||
        name.find('\\') != std::string::npos)
        throw DriverError("expected a plain file name, found \"" + name + "\"");
    std::error_code ec;
    // An error is not reported here: if the folder is missing, writing the file fails and the
    // caller throws.
    std::filesystem::create_directories(out_, ec);
    return (std::filesystem::path(out_) / (name + extension)).string();
}

std::string Driver::Screenshot(const std::string& name) {
    if (!renderer_) throw DriverError("expected a renderer for a screenshot, found none");
    // A frame is drawn only at its end, so a change made since the last one (a test that set a text
    // and looks at once) would be missing from the picture: lay out and draw the scene as it stands,
    // without moving the clock.
    if (UiSystem* ui = UiSystem::current(); ui != nullptr && &ui->renderer() == renderer_) {
        ui->Layout();
        ui->Draw();
    }
    std::string file = OutPath(name, ".png");
    if (!renderer_->SaveScreenshot(file))
        throw DriverError("expected to write " + file + ", but it could not be written");
    return file;
}

std::string Driver::DumpJson() const {
    std::ostringstream out;
    out << "[";
    bool first = true;
    for (const auto& root : loop_.scene().roots()) DumpElement(out, *root, first);
    out << "\n]\n";
    return out.str();
}

std::string Driver::Dump(const std::string& name) {
    std::string file = OutPath(name, ".json");
    std::ofstream f(file, std::ios::binary);
    f << DumpJson();
    // A failed open leaves the stream in a failed state, so this one check covers opening as well
    // as writing.
    if (!f) throw DriverError("expected to write " + file + ", but it could not be written");
    return file;
}

// An input field comes first, so its own value wins over any label on or below it. An element with
// neither field nor text, such as a button, gives the text found among its children, or an empty
// string if there is none.
std::string Driver::TextOf(const Element& element) {
    if (auto* field = element.GetComponent<InputField>()) return field->text();
    if (auto* text = element.GetComponent<Text>()) return text->text();
    if (auto* text = element.GetComponentInChildren<Text>(false)) return text->text();
    return "";
}

// Compares exactly and at once, without stepping a frame. A text that appears later needs Wait or
// WaitFor first.
void Driver::ExpectText(const std::string& path, const std::string& text) {
    std::string found = TextOf(*Resolve(path));
    if (found != text)
        throw DriverError("expected \"" + path + "\" to show \"" + text + "\", found \"" + found + "\"");
}

void Driver::ChooseFile(const std::optional<std::string>& path) {
    if (!FileChooser::AnswerOpen(path)) throw DriverError("expected an open file chooser, found none");
    // The answer reaches the app as a message in the next frame; the chooser's popup closes in 0.25 s.
    Wait(0.3);
}

}  // namespace engine
