/*
 * Builds image meshes for nine-slice and partial fills and checks them mainly by total area, which
 * reveals gaps and overlaps. Area cannot tell where a shape lies, so chosen vertices and texture
 * coordinates pin down the position as well. Rectangles are x, y, width and height from the
 * lower-left corner. The aspect-ratio test needs no mesh and compares rectangles directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/ImageGeometry.h"

namespace engine {
namespace {

// Sums absolute areas, so winding does not matter and overlapping quads count twice.
float Area(const Mesh& mesh) {
    // Each quad is two triangles (0,1,2) and (2,3,0).
    auto tri = [](Vector2 a, Vector2 b, Vector2 c) { return std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2; };
    float area = 0;
    // Reads vertices in fours and ignores the indices, so it holds only for meshes made of quads.
    // Writing i + 3 on the left keeps the unsigned size from wrapping on an empty mesh, which
    // gives 0.
    for (std::size_t i = 0; i + 3 < mesh.vertices.size(); i += 4) {
        const auto* v = &mesh.vertices[i];
        area += tri(v[0].position, v[1].position, v[2].position) + tri(v[2].position, v[3].position, v[0].position);
    }
    return area;
}

TEST(ImageGeometry, NineSliceKeepsCornersAndShrinksBorders) {
    Mesh mesh;
    geometry::AddSliced(mesh, {0, 0, 100, 50}, {0, 0, 1, 1}, {10, 10, 10, 10}, {0.25f, 0.25f, 0.25f, 0.25f}, Color::White());
    ASSERT_EQ(mesh.vertices.size(), 9u * 4);
    // The lower-left corner quad is 10 × 10 and samples the texture's lower-left quarter.
    EXPECT_EQ(mesh.vertices[2].position, Vector2(10, 10));
    EXPECT_EQ(mesh.vertices[2].uv, Vector2(0.25f, 0.25f));
    EXPECT_FLOAT_EQ(Area(mesh), 5000);

    Mesh hollow;
    // The final false leaves out the centre quad, so eight of the nine remain.
    geometry::AddSliced(hollow, {0, 0, 100, 50}, {0, 0, 1, 1}, {10, 10, 10, 10}, {0.25f, 0.25f, 0.25f, 0.25f}, Color::White(), false);
    EXPECT_EQ(hollow.vertices.size(), 8u * 4);

    Mesh small;  // borders of 30 + 30 in a 40-wide box become 20 + 20
    geometry::AddSliced(small, {0, 0, 40, 100}, {0, 0, 1, 1}, {30, 10, 30, 10}, {0.25f, 0.25f, 0.25f, 0.25f}, Color::White());
    EXPECT_EQ(small.vertices[2].position.x, 20);
    // Unshrunk borders would make columns 30, -20 and 30 wide, which Area would count as 80 × 100
    // = 8000.
    EXPECT_FLOAT_EQ(Area(small), 4000);
}

// The radial amounts are picked where symmetry makes area match the amount. Elsewhere it does not:
// a quarter of a 90 degree sweep covers about 0.207 of the square.
TEST(ImageGeometry, FillsCoverTheirShare) {
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        float expectedArea;  // of a 100 × 100 square
    } cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, 2500}, {FillMethod::Horizontal, 1, 0.5f, 5000},
        {FillMethod::Vertical, 0, 0.1f, 1000},    {FillMethod::Radial360, 0, 0.5f, 5000},
        {FillMethod::Radial360, 2, 0.25f, 2500},  {FillMethod::Radial360, 1, 1.0f, 10000},
        {FillMethod::Radial180, 0, 0.5f, 5000},   {FillMethod::Radial90, 0, 0.5f, 5000},
        {FillMethod::Radial90, 3, 1.0f, 10000},   {FillMethod::Radial360, 0, 0.0f, 0},
    };
    for (const Case& c : cases) {
        Mesh mesh;
        geometry::AddFilled(mesh, {0, 0, 100, 100}, {0, 0, 1, 1}, {c.method, c.origin, c.amount, true}, Color::White());
        EXPECT_NEAR(Area(mesh), c.expectedArea, 1) << static_cast<int>(c.method) << " " << c.origin << " " << c.amount;
    }
    // Horizontal from the right keeps the right part, with matching texture coordinates.
    Mesh right;
    geometry::AddFilled(right, {0, 0, 100, 100}, {0, 0, 1, 1}, {FillMethod::Horizontal, 1, 0.25f, true}, Color::White());
    EXPECT_EQ(right.vertices[0].position.x, 75);
    EXPECT_FLOAT_EQ(right.vertices[0].uv.x, 0.75f);
    // A clockwise radial fill from the bottom covers the lower-left quadrant first.
    Mesh quarter;
    geometry::AddFilled(quarter, {0, 0, 100, 100}, {0, 0, 1, 1}, {FillMethod::Radial360, 0, 0.25f, true}, Color::White());
    // Any quadrant has the same area, so the bounds show which one is filled; the extra 0.001
    // allows for rounding.
    for (const Vertex& v : quarter.vertices) {
        EXPECT_LE(v.position.x, 50.001f);
        EXPECT_LE(v.position.y, 50.001f);
    }
}

TEST(ImageGeometry, PreserveAspectFitsInside) {
    // Height limits a square here: 100 of the 200 width is left over, and pivot 0.5 puts 50 of it
    // on the left. In the next case width limits, and pivot 0 leaves all spare height above.
    EXPECT_EQ(geometry::PreserveAspect({0, 0, 200, 100}, 1, {0.5f, 0.5f}), Rect(50, 0, 100, 100));
    EXPECT_EQ(geometry::PreserveAspect({0, 0, 100, 200}, 2, {0.5f, 0}), Rect(0, 0, 100, 50));
}

}  // namespace
}  // namespace engine
