/*
 * Tests how layout XML is read into templates and built into elements. Each LayoutFileTest runs in
 * its own folder, which SetUp makes the assets root and TearDown removes again; a test writes its
 * layouts there and then loads them by resource name or by path. Mistakes in the XML itself are
 * expected while a file is read, and paths that name nothing only when a template is instantiated,
 * both as a LayoutError with file and line. Clicker, Counter and Pointer exist to check attributes
 * that refer to handlers and to other elements. The tests after the fixture's use the project's
 * own theme and gallery.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/layout/Assets.h"
#include "engine/layout/ComponentRegistry.h"
#include "engine/layout/LayoutError.h"
#include "engine/layout/LayoutPreview.h"
#include "engine/layout/LayoutTemplate.h"
#include "engine/layout/Theme.h"
#include "engine/loop/Loop.h"
#include "engine/render/ImageFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// A component of the app's kind with a handler property, registered the way the app registers its own.
class Clicker : public Component {
public:
    // Filled while a template is instantiated, with the handler already bound to an object in that
    // copy.
    std::function<void()> onClick;
};
// The receiving end of onClick="Counter.HandleClicked"; the count shows which copy a click
// reached.
class Counter : public Component {
public:
    void HandleClicked() { ++clicks; }
    int clicks = 0;
};
// A component that names another element's rectangle by path, as a scroll view names its content.
class Pointer : public Component {
public:
    // Not owned. It stays null until the target attribute is resolved during instantiation.
    RectTransform* target = nullptr;
};

class LayoutFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name together keep tests apart, whether they run side by
        // side or one after another.
        folder = std::filesystem::path(::testing::TempDir()) / ("ovf-layout-" + std::to_string(::getpid()) + "-" +
                                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder / "Resources" / "UI");
        // Colour names such as "primary" and styles such as "header" come from the theme, so the
        // new root needs a copy of it.
        std::filesystem::copy_file(std::string(OVF_SOURCE_DIR) + "/assets/theme.xml", folder / "theme.xml");
        Assets::root(folder.string());
        // A property takes an attribute name, a parser for its text and a setter that receives the
        // parsed value with the build context. The handler is bound starting from the element that
        // carries the Clicker. SetUp runs before each test, so registering the same names again
        // within one process has to work.
        ComponentRegistry::Get().Register<Clicker>("Clicker").Property<parse::HandlerName>(
            "onClick", parse::Handler, [](Clicker& c, const parse::HandlerName& h, BuildContext& ctx) { c.onClick = parse::Bind(h, ctx.element); });
        Handlers::Register<Counter>("Counter", "HandleClicked", &Counter::HandleClicked);
        // Reading the file keeps the path as plain text; this setter looks it up during
        // instantiation. The target may therefore stand further down in the file than the Pointer,
        // as Viewport does in the layouts below.
        ComponentRegistry::Get().Register<Pointer>("Pointer").Property<std::string>(
            "target", parse::String,
            [](Pointer& p, const std::string& path, BuildContext& ctx) { p.target = ResolveComponent<RectTransform>(ctx, path); });
    }
    void TearDown() override {
        // The root is not part of the fixture and outlives it, so it goes back to the project's
        // assets for later tests in this process.
        Assets::root(std::string(OVF_SOURCE_DIR) + "/assets");
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // The resource name "UI/Item" becomes Resources/UI/Item.xml. An existing file is replaced,
    // which lets a test write "Bad" again for each case. The stream closes at the end of its
    // statement, so the file is complete when the path is returned. SetUp creates only the UI
    // subfolder; a name in another one needs its folder made first.
    std::string Write(const std::string& name, const std::string& xml) {
        auto path = folder / "Resources" / (name + ".xml");
        std::ofstream(path) << xml;
        return path.string();
    }

    std::filesystem::path folder;
    // The tests use only its scene, as the place where instances are built.
    Loop loop{std::make_shared<ManualClock>()};
};

// One template object serves all loads of a name, while each instantiation builds separate
// elements with their own state.
TEST_F(LayoutFileTest, TemplatesAreReadOnceAndInstantiatedFresh) {
    Write("UI/Item", R"(<Element name="Item" anchors="top-stretch" height="56" left="16" right="8">
  <Counter/>
  <Image sprite="ui:button" type="sliced" color="primary"/>
  <VerticalLayoutGroup padding="4 4 2 2" spacing="3"/>
  <Element name="Title" active="false">
    <Text style="header" text="ingrediënten" align="middle-center"/>
  </Element>
  <Element name="Button"><Clicker onClick="Counter.HandleClicked"/></Element>
</Element>)");
    // Has to happen before the load below, since an unknown component is an error while the file
    // is read. SetUp registers only Counter's handler.
    ComponentRegistry::Get().Register<Counter>("Counter");
    auto first = Resources::Load("UI/Item");
    EXPECT_EQ(Resources::Load("UI/Item"), first);

    Element* a = Resources::Instantiate("UI/Item", loop.scene());
    Element* b = Resources::Instantiate("UI/Item", loop.scene());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->parent(), nullptr);
    auto* rt = a->GetComponent<RectTransform>();
    // "top-stretch" puts both anchors on the parent's top edge (y = 1) and spans its width. Left
    // and right are then insets: left 16 gives offsetMin.x = 16 and right 8 gives offsetMax.x =
    // -8. The anchors meet vertically, so height 56 is sizeDelta.y itself.
    EXPECT_EQ(rt->anchorMin(), Vector2(0, 1));
    EXPECT_EQ(rt->anchorMax(), Vector2(1, 1));
    EXPECT_EQ(rt->pivot(), Vector2(0.5f, 1));
    EXPECT_EQ(rt->offsetMin().x, 16);
    EXPECT_EQ(rt->offsetMax().x, -8);
    EXPECT_EQ(rt->sizeDelta().y, 56);
    EXPECT_EQ(a->GetComponent<Image>()->color(), *Color::FromHex("#C8385A"));
    EXPECT_EQ(a->GetComponent<Image>()->type(), Image::Type::Sliced);
    EXPECT_EQ(a->GetComponent<VerticalLayoutGroup>()->padding(), (RectOffset{4, 4, 2, 2}));

    // Find must also reach inactive elements, as Title is switched off in the file.
    Element* title = a->Find("Title");
    ASSERT_TRUE(title);
    EXPECT_FALSE(title->activeSelf());
    auto* text = title->GetComponent<Text>();
    // Family, bold and uppercase come from the theme's "header" style. Uppercase is a setting
    // beside the text, so text() still returns the letters as written in the file.
    EXPECT_EQ(text->fontFamily(), "Roboto Condensed");
    EXPECT_TRUE(text->bold());
    EXPECT_TRUE(text->uppercase());
    EXPECT_EQ(text->alignment(), TextAlign::MiddleCenter);
    EXPECT_EQ(text->text(), "ingrediënten");

    // Changing one copy leaves the other as the file says.
    text->text("anders");
    EXPECT_EQ(b->Find("Title")->GetComponent<Text>()->text(), "ingrediënten");

    // The bound handler reaches the Counter above the button, of its own copy.
    a->Find("Button")->GetComponent<Clicker>()->onClick();
    EXPECT_EQ(a->GetComponent<Counter>()->clicks, 1);
    EXPECT_EQ(b->GetComponent<Counter>()->clicks, 0);
}

TEST_F(LayoutFileTest, MistakesNameTheFileAndLine) {
    struct Case {
        const char* xml;
        int line;
        const char* words;
    } cases[] = {
        {"<Element name=\"A\">\n  <Bogus/>\n</Element>", 2, "unknown component <Bogus>"},
        {"<Element name=\"A\">\n  <Image\n     wobble=\"1\"/>\n</Element>", 3, "unknown property \"wobble\""},
        {"<Element name=\"A\">\n\n  <Image color=\"mauve\"/>\n</Element>", 3, "unknown colour \"mauve\""},
        {"<Element name=\"A\">\n  <Clicker onClick=\"Nobody.Handle\"/>\n</Element>", 2, "unknown handler \"Nobody.Handle\""},
        {"<Element name=\"A\">\n  <Text size=\"big\"/>\n</Element>", 2, "not a number"},
        {"<Element name=\"A\">\n  <Text style=\"shouting\"/>\n</Element>", 2, "unknown text style"},
        {"<Element name=\"A\">\n  <Image sprite=\"ui:nope\"/>\n</Element>", 2, "unknown sprite"},
        {"<Element name=\"A\" anchors=\"sideways\"/>", 1, "unknown anchors"},
        {"<Element name=\"A\">\n  <Element/>\n</Element>", 2, "needs a name"},
        {"<Element name=\"A\">\n  <Image type=\"tiled-ish\"/>\n</Element>", 2, "is not one of"},
        {"<Element name=\"A\">\n  <Element name=\"B\">\n</Element>", 3, "not well-formed"},
        {"<Element name=\"A\">\n  <Instance template=\"UI/Missing\"/>\n</Element>", 2, "cannot be used"},
    };
    for (const Case& c : cases) {
        std::string path = Write("Bad", c.xml);
        try {
            LayoutTemplate::FromFile(path);
            ADD_FAILURE() << "no error for " << c.xml;
        } catch (const LayoutError& e) {
            EXPECT_EQ(e.file(), path);
            EXPECT_EQ(e.line(), c.line) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
            // Searching backwards from position 0 can only match at the very start, so the message
            // must begin with the path, the line and a colon, for example "...Bad.xml:2: ".
            EXPECT_EQ(std::string(e.what()).rfind(path + ":" + std::to_string(c.line) + ": ", 0), 0u) << e.what();
        }
    }
    // A template that contains itself would nest without end, so loading it has to fail. A name
    // that climbs out of the Resources folder with ".." is refused as well.
    Write("Self", "<Element name=\"A\"><Instance template=\"Self\"/></Element>");
    EXPECT_THROW(Resources::Load("Self"), LayoutError);
    EXPECT_THROW(Resources::Load("../outside"), LayoutError);
    // Unlike Load, this call answers a failure with null instead of an exception.
    EXPECT_EQ(Resources::Instantiate("UI/DoesNotExist", loop.scene()), nullptr);
}

// One element per line, `depth` deep.
std::string NestedElements(int depth) {
    // Opening tags get a line each and the closing tags share the last one, so the tag of level n
    // stands on line n. The limit test counts on this.
    std::string xml;
    for (int i = 0; i < depth; ++i) xml += "<Element name=\"E" + std::to_string(i) + "\">\n";
    for (int i = 0; i < depth; ++i) xml += "</Element>";
    return xml;
}

TEST_F(LayoutFileTest, NestingStopsAt256LevelsWithTheFileAndLine) {
    // Exactly 256 levels must still load and build; 257 is the first depth to fail.
    auto deepest = LayoutTemplate::FromFile(Write("Deep", NestedElements(256)))->Instantiate(loop.scene());
    ASSERT_NE(deepest, nullptr);
    EXPECT_NE(deepest->Find("E1/E2/E3"), nullptr);

    for (int depth : {257, 100000}) {  // the second overflowed the stack before the limit
        std::string path = Write("TooDeep", NestedElements(depth));
        try {
            LayoutTemplate::FromFile(path);
            ADD_FAILURE() << "no error at depth " << depth;
        } catch (const LayoutError& e) {
            // The same line for both depths: reading stops at the first tag beyond the limit,
            // however many follow.
            EXPECT_EQ(e.line(), 257) << e.what();
            EXPECT_NE(std::string(e.what()).find("nest deeper than 256 levels"), std::string::npos) << e.what();
        }
    }
}

// A path that names no element (or an element without the component asked for) only shows once the
// tree is built: it is a layout error with the attribute's file and line all the same, also inside a
// nested template, and the half-built copy is gone.
TEST_F(LayoutFileTest, ElementReferencesThatDoNotResolveNameTheFileAndLine) {
    // The path is written as if from the panel, one level above the scroll view: it names nothing.
    Write("UI/Scroller", "<Element name=\"List\">\n  <Element name=\"Panel\"><Element name=\"ScrollRect\">\n"
                         "    <Pointer target=\"ScrollRect/Viewport/Content\"/>\n"
                         "    <Element name=\"Viewport\"><Element name=\"Content\"/></Element>\n"
                         "  </Element></Element>\n</Element>");
    Write("UI/Holder", "<Element name=\"Holder\">\n  <Instance template=\"UI/Scroller\"/>\n</Element>");
    Write("UI/NoCamera", "<Element name=\"Canvas\">\n  <Element name=\"Cam\"/>\n\n"
                         "  <Canvas camera=\"Cam\"/>\n</Element>");
    // The resource is what gets loaded, the file is what the error must name. They differ for
    // UI/Holder, because the faulty attribute stands in the nested UI/Scroller.
    struct Case {
        const char* resource;
        const char* file;
        int line;
        const char* words;
    } cases[] = {
        {"UI/Scroller", "UI/Scroller", 3, "no element \"ScrollRect/Viewport/Content\""},
        {"UI/Holder", "UI/Scroller", 3, "no element \"ScrollRect/Viewport/Content\""},
        {"UI/NoCamera", "UI/NoCamera", 4, "\"Cam\" has no Camera"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource);
        // Compared again after the failure, so that a leftover root element would show.
        const std::size_t before = loop.scene().roots().size();
        try {
            Resources::Load(c.resource)->Instantiate(loop.scene());
            ADD_FAILURE() << "no error";
        } catch (const LayoutError& e) {
            EXPECT_EQ(e.file(), Resources::FilePath(c.file));
            EXPECT_EQ(e.line(), c.line) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
        }
        EXPECT_EQ(loop.scene().roots().size(), before);
        // The same failure through the call that returns null instead of throwing.
        EXPECT_EQ(Resources::Instantiate(c.resource, loop.scene()), nullptr);
    }

    // Paths below the component's own element, from the instance's root and "." resolve.
    Write("UI/Fixed", "<Element name=\"List\">\n  <Element name=\"ScrollRect\">\n    <Pointer target=\"Viewport/Content\"/>\n"
                      "    <Element name=\"Viewport\"><Element name=\"Content\"/></Element>\n  </Element>\n"
                      "  <Element name=\"A\"><Pointer target=\"ScrollRect/Viewport\"/></Element>\n"
                      "  <Element name=\"B\"><Pointer target=\".\"/></Element>\n</Element>");
    Element* fixed = Resources::Instantiate("UI/Fixed", loop.scene());
    ASSERT_NE(fixed, nullptr);
    // Each owner is paired with the place its pointer must reach, written from the root List.
    // "Viewport/Content" is found below ScrollRect itself, "ScrollRect/Viewport" is not below A
    // and is found from the root, and "." is B's own element.
    const std::pair<const char*, const char*> resolved[] = {
        {"ScrollRect", "ScrollRect/Viewport/Content"}, {"A", "ScrollRect/Viewport"}, {"B", "B"}};
    for (const auto& [owner, target] : resolved)
        EXPECT_EQ(fixed->Find(owner)->GetComponent<Pointer>()->target, fixed->Find(target)->GetComponent<RectTransform>()) << owner;
}

TEST_F(LayoutFileTest, NestedTemplatesAndScenes) {
    Write("UI/Chip", R"(<Element name="Chip" width="60" height="20"><Image color="accent"/></Element>)");
    Write("UI/Row", R"(<Element name="Row">
  <HorizontalLayoutGroup/>
  <Instance template="UI/Chip" name="First"/>
  <Instance template="UI/Chip"/>
</Element>)");
    Element* row = Resources::Instantiate("UI/Row", loop.scene());
    ASSERT_TRUE(row);
    ASSERT_EQ(row->childCount(), 2u);
    // A name on the <Instance> replaces the one in the template; without it the template's own
    // name, Chip, remains.
    EXPECT_EQ(row->GetChild(0)->name(), "First");
    EXPECT_EQ(row->GetChild(1)->name(), "Chip");
    EXPECT_EQ(row->GetChild(0)->GetComponent<Image>()->color(), *Color::FromHex("#F2A541"));

    // Scenes lie beside Resources, not in it, and one scene file may hold several root elements.
    std::filesystem::create_directories(folder / "scenes");
    std::ofstream(folder / "scenes" / "Main.xml") << R"(<Scene>
  <Element name="Camera"><Camera background="background"/></Element>
  <Element name="UIRoot"><Element name="Canvas"><Canvas camera="Camera"/></Element></Element>
</Scene>)";
    auto roots = Resources::LoadScene("scenes/Main", loop.scene());
    ASSERT_EQ(roots.size(), 2u);
    auto* canvas = loop.scene().Find("UIRoot/Canvas")->GetComponent<Canvas>();
    // The canvas sits below UIRoot while the camera is another root, so in a scene a path can also
    // start from a different root element.
    EXPECT_EQ(canvas->worldCamera().get(), loop.scene().Find("Camera")->GetComponent<Camera>());
}

TEST(Theme, PaletteAndStyles) {
    Theme theme = Theme::FromFile(std::string(OVF_SOURCE_DIR) + "/assets/theme.xml");
    const std::pair<const char*, const char*> palette[] = {
        {"background", "#FBF4EA"}, {"surface", "#FFFFFF"}, {"primary", "#C8385A"}, {"primaryDark", "#9E2443"},
        {"accent", "#F2A541"},     {"secondary", "#5E9C76"}, {"text", "#3A2A22"},  {"textMuted", "#8C7B70"},
        {"divider", "#EADFD3"}};
    for (auto [name, hex] : palette) EXPECT_EQ(theme.FindColor(name), Color::FromHex(hex)) << name;
    // The part after the slash is opacity in percent: 50 gives alpha 0.5, and 500 is out of range,
    // so no colour comes back.
    EXPECT_FLOAT_EQ(theme.FindColor("primary/50")->a, 0.5f);
    EXPECT_FALSE(theme.FindColor("primary/500"));
    const TextStyle* header = theme.FindStyle("header");
    // Stops the test here when the style is missing, because the next lines dereference the
    // pointer.
    ASSERT_TRUE(header);
    EXPECT_EQ(header->settings.font.family, "Roboto Condensed");
    EXPECT_TRUE(header->settings.font.bold);
    EXPECT_TRUE(header->uppercase);
    const TextStyle* body = theme.FindStyle("body");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->settings.size, 15);
    EXPECT_EQ(body->settings.lineHeight, 22);
    EXPECT_EQ(theme.FindStyle("caption")->settings.size, 12);
    EXPECT_TRUE(theme.FindStyle("button"));
}

// Draws a template to a PNG file and reads it back. The result works like an exit code: 0 when the
// picture was made, 1 when the template does not exist.
TEST(LayoutPreview, DrawsTheGallery) {
    std::string out = ::testing::TempDir() + "/ovf-gallery-" + std::to_string(::getpid()) + ".png";
    ASSERT_EQ(RunLayoutPreview("Dev/Gallery", 414, 736, 1, out), 0);
    Bitmap picture = LoadImageFile(out);
    EXPECT_EQ(picture.width, 414);
    EXPECT_EQ(picture.height, 736);
    // The top-left corner shows the cream page background.
    EXPECT_EQ(picture.rgba[0], 0xFB);
    // With the red byte before it, this is the start of the theme's background colour, #FBF4EA.
    EXPECT_EQ(picture.rgba[1], 0xF4);
    std::remove(out.c_str());
    EXPECT_EQ(RunLayoutPreview("Dev/NoSuchTemplate", 414, 736, 1, out), 1);
}

}  // namespace
}  // namespace engine
