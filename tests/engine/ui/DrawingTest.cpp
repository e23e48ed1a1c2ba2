#include "UiFixture.h"

namespace engine::test {
namespace {

using DrawingTest = UiFixture;

Element* Square(UiFixture& f, Element* e, Rect r, Color color) {
    auto& rt = *e->GetComponent<RectTransform>();
    rt.anchorMin({0, 0});
    rt.anchorMax({0, 0});
    rt.pivot({0, 0});
    rt.anchoredPosition({r.x, r.y});
    rt.sizeDelta({r.width, r.height});
    e->AddComponent<Image>()->color(color);
    (void)f;
    return e;
}

TEST_F(DrawingTest, RedSquareWhereItShouldBe) {
    Square(*this, Ui("Red"), {20, 10, 30, 20}, Color{1, 0, 0, 1});
    Frame();
    EXPECT_EQ(Pixel(20, 10), kRed);
    EXPECT_EQ(Pixel(49, 29), kRed);
    EXPECT_EQ(Pixel(50, 29), kWhite);
    EXPECT_EQ(Pixel(20, 30), kWhite);
    // Read-back of a rectangle uses the same lower-left origin.
    Bitmap b = renderer->ReadPixels(20, 10, 1, 1);
    ASSERT_EQ(b.rgba.size(), 4u);
    EXPECT_EQ(b.rgba[0], 255);
    EXPECT_EQ(b.rgba[1], 0);
}

TEST_F(DrawingTest, MaskClipsChildrenAndGroupsFade) {
    Element* viewport = Square(*this, Ui("Viewport"), {10, 10, 40, 40}, Color{0, 0, 1, 1});
    viewport->AddComponent<RectMask2D>();
    Element* content = Square(*this, Ui("Content", viewport), {20, 20, 100, 10}, Color{1, 0, 0, 1});
    Frame();
    EXPECT_EQ(Pixel(45, 35), kRed);   // inside the viewport
    EXPECT_EQ(Pixel(60, 35), kWhite);  // the content goes on, clipped
    EXPECT_EQ(Pixel(15, 15), kBlue);

    auto* mask = viewport->AddComponent<Mask>();
    mask->showMaskGraphic(false);
    Frame();
    EXPECT_EQ(Pixel(15, 15), kWhite);

    // Ray-casts see the graphics in drawing order with their clip.
    const auto& drawn = ui->drawnGraphics();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].graphic.get(), viewport->GetComponent<Image>());
    EXPECT_EQ(drawn[1].graphic.get(), content->GetComponent<Image>());
    ASSERT_TRUE(drawn[1].clip);
    EXPECT_EQ(*drawn[1].clip, Rect(10, 10, 40, 40));
    EXPECT_EQ(drawn[1].graphic->screenRect(), Rect(30, 30, 100, 10));

    auto* group = content->AddComponent<CanvasGroup>();
    group->alpha(0.5f);
    Frame();
    std::uint32_t faded = Pixel(45, 35);
    EXPECT_EQ(faded & 0xFF, 0xFFu);
    EXPECT_NEAR(static_cast<int>((faded >> 8) & 0xFF), 128, 2);  // red over white at half
}

TEST_F(DrawingTest, DrawsOnlyWhenSomethingChanged) {
    Element* label = Ui("Label");
    R(label).sizeDelta({180, 40});
    auto* text = label->AddComponent<Text>();
    text->text("Appeltaart");
    text->color(Color::Black());
    Frame();
    auto frames = renderer->framesDrawn();
    int rasterised = text->rasterisations();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(renderer->framesDrawn(), frames);
    EXPECT_EQ(text->rasterisations(), rasterised);

    // A colour's alpha tints the picture; a new text draws it again.
    text->color(Color{0, 0, 0, 0.5f});
    Frame();
    EXPECT_EQ(renderer->framesDrawn(), frames + 1);
    EXPECT_EQ(text->rasterisations(), rasterised);
    text->text("Boterkoek");
    Frame();
    EXPECT_EQ(text->rasterisations(), rasterised + 1);

    // A scale animation draws the label at a few steady sizes, not once per frame.
    int before = text->rasterisations();
    for (int i = 0; i <= 20; ++i) {
        R(label).localScale({0.8f + 0.01f * i, 0.8f + 0.01f * i, 1});
        Frame();
    }
    EXPECT_LE(text->rasterisations() - before, 3);

    // Moving an element under another parent is noticed although no setter ran.
    Element* other = Ui("Other");
    R(other).anchoredPosition({10, 0});
    Frame();
    frames = renderer->framesDrawn();
    label->SetParent(other);
    Frame();
    EXPECT_EQ(renderer->framesDrawn(), frames + 1);
    // So is a change of drawing order, once.
    Element* third = Ui("Third");
    Frame();
    EXPECT_FALSE(ui->NeedsDraw());
    third->SetAsFirstSibling();
    EXPECT_TRUE(ui->NeedsDraw());
    Frame();
    EXPECT_FALSE(ui->NeedsDraw());

    // A raw image redraws when its texture's pixels change.
    Element* video = Ui("Video");
    auto* raw = video->AddComponent<RawImage>();
    raw->texture(Texture::Create(4, 4));
    Frame();
    frames = renderer->framesDrawn();
    std::vector<std::uint8_t> frame(4 * 4 * 4, 200);
    raw->texture()->Update(frame.data(), 4, 4);
    Frame();
    EXPECT_EQ(renderer->framesDrawn(), frames + 1);
}

TEST_F(DrawingTest, GraphicsAMaskHidesAreNotBuiltButTheyStillTakePart) {
    Element* viewport = Square(*this, Ui("Viewport"), {10, 10, 60, 40}, Color{0, 0, 1, 1});
    viewport->AddComponent<RectMask2D>();
    Element* content = Square(*this, Ui("Content", viewport), {0, 0, 60, 200}, Color{1, 0, 0, 1});
    Element* label = Ui("Label", content);
    R(label).anchorMin({0, 0});
    R(label).anchorMax({0, 0});
    R(label).pivot({0, 0});
    R(label).sizeDelta({60, 20});
    auto* text = label->AddComponent<Text>();
    text->text("Kruimeltaart");
    text->color(Color::Black());
    Frame();
    const Bitmap shown = renderer->ReadPixels(10, 10, 60, 20);
    const int rasterised = text->rasterisations();

    // Scrolled out of the viewport and given other texts: the label is laid out (its place must be
    // known) but not drawn, and it is still listed for ray-casts.
    for (float y : {-150.0f, 100.0f}) {
        R(content).anchoredPosition({0, y});
        text->text(y < 0 ? "Boterkoek" : "Kruimeltaart");
        Frame();
    }
    EXPECT_EQ(text->rasterisations(), rasterised);
    EXPECT_EQ(Pixel(20, 15), kBlue);
    bool listed = false;
    for (const DrawnGraphic& d : ui->drawnGraphics()) listed = listed || d.graphic.get() == text;
    EXPECT_TRUE(listed);

    // Back in view it looks exactly as before.
    R(content).anchoredPosition({0, 0});
    Frame();
    EXPECT_EQ(text->rasterisations(), rasterised + 1);
    EXPECT_EQ(renderer->ReadPixels(10, 10, 60, 20).rgba, shown.rgba);
}

class ScaledDrawingTest : public UiFixture {
protected:
    void SetUp() override { Build(200, 160, {100, 80}); }  // two pixels a unit
};

TEST_F(ScaledDrawingTest, ScrolledListMatchesAFreshDrawing) {
    Element* header = Square(*this, Ui("Header"), {0, 70, 100, 10}, Color::Bytes(0xC8, 0x38, 0x5A));
    header->AddComponent<Text>();
    Element* viewport = Square(*this, Ui("Viewport"), {5, 5, 80, 60}, Color::Bytes(0xFB, 0xF4, 0xEA));
    viewport->AddComponent<RectMask2D>();
    Element* content = Ui("Content", viewport);
    R(content).anchorMin({0, 0});
    R(content).anchorMax({0, 0});
    R(content).pivot({0, 0});
    for (int i = 0; i < 12; ++i) {
        Element* row = Square(*this, Ui("Row", content), {0, 9.0f * static_cast<float>(i), 80, 8}, Color{1, 1, 1, 0.9f});
        Element* title = Ui("Title", row);
        R(title).sizeDelta({60, 8});
        title->AddComponent<Text>()->text("Recept " + std::to_string(i));
        Square(*this, Ui("Save", row), {70, 1, 6, 6}, Color::Bytes(0x3A, 0x2A, 0x22));
    }
    for (Vector2 at : {Vector2{0, 0}, {0, -6}, {0, -13.5f}, {0, -20.25f}, {0, -21}, {1.5f, -30}, {0, -200}, {0, -40}}) {
        R(content).anchoredPosition(at);
        Frame();
        SoftwareRenderer fresh(200, 160);
        fresh.Draw(ui->BuildDrawList());
        EXPECT_EQ(renderer->surface().ToBitmap().rgba, fresh.surface().ToBitmap().rgba) << at.x << "," << at.y;
    }
}

}  // namespace
}  // namespace engine::test
