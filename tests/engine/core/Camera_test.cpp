// Camera projections: left-handed view along +z, bottom-left screen origin, depth as screen z,
// round trips, rays, and agreement with the renderer's OpenGL matrices.
#include "engine/core/Camera.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace bt {
namespace {

// Checks each axis by itself under one absolute tolerance, so a failure shows which component is
// off. It uses EXPECT, so a loop over the views runs on after a mismatch, and `what` puts the view
// or case into the message.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// One camera setup. The table below fills the fields by position, so a new field belongs at the
// end or every row has to change.
struct View {
    const char* name;
    glm::vec3 position;
    glm::vec3 euler;
    float fov;
    bool ortho;
    glm::ivec2 screen;
};

// No row has a square screen, so a mix-up of width and height shows up. Tests also pick rows 0, 1
// and 4 by index, so add new rows at the end.
const View kViews[] = {
    {"identity", {0, 0, 0}, {0, 0, 0}, 60, false, {640, 1136}},
    {"table camera", {0, 12, -9}, {30, 0, 0}, 42, false, {1080, 1920}},
    {"turned and rolled", {3, -2, 5}, {-20, 135, 10}, 75, false, {800, 600}},
    {"wide odd size", {-1, 1, 1}, {0, 270, 0}, 30, false, {1081, 333}},
    {"ui camera", {0, 0, -10}, {0, 0, 0}, 60, true, {640, 1136}},
    {"ortho turned", {2, 3, 4}, {45, 45, 0}, 60, true, {1920, 1080}},
};

class CameraTest : public ::testing::Test {
protected:
    // Each call adds another object to the fixture's scene, and the cameras made in earlier loop
    // turns stay there. The screen size is set on the camera itself, so the expected pixels need
    // no scene-wide size.
    Camera& Make(const View& s) {
        auto& obj = bare.scene.CreateObject(std::string(s.name));
        obj.transform().SetPosition(s.position);
        obj.transform().SetEulerAngles(s.euler);
        auto& cam = obj.AddComponent<Camera>();
        cam.fieldOfView = s.fov;
        cam.orthographic = s.ortho;
        cam.SetScreenSize(s.screen.x, s.screen.y);
        return cam;
    }
    test::BareScene bare;
};

TEST_F(CameraTest, WorldToScreenToWorldRoundTrips) {
    const glm::vec3 offsets[] = {{0, 0, 5}, {1, 2, 3}, {-4, 1, 20}, {0.5f, -3, 0.4f}, {10, 10, 100}};
    for (const auto& s : kViews) {
        Camera& cam = Make(s);
        for (const auto& o : offsets) {
            glm::vec3 world = cam.CameraToWorld(o);  // points in front of the camera
            glm::vec3 screen = cam.WorldToScreenPoint(world);
            EXPECT_NEAR(screen.z, o.z, 1e-3f) << s.name << ": screen z is the depth";
            // The tolerance grows with depth because a pixel covers more world farther away, so
            // the same rounding on screen becomes a larger error: 0.006 is allowed at depth 5 and
            // 0.101 at depth 100.
            ExpectNear(cam.ScreenToWorldPoint(screen), world, 1e-3f * (1 + o.z), s.name);
        }
    }
}

TEST_F(CameraTest, ForwardAxisMapsToScreenCentre) {
    for (const auto& s : kViews) {
        Camera& cam = Make(s);
        for (float d : {0.3f, 7.0f, 250.0f}) {
            glm::vec3 screen = cam.WorldToScreenPoint(s.position + cam.transform().Forward() * d);
            // Halved as floats on purpose: the 1081x333 view has its centre at (540.5, 166.5),
            // which integer division would miss by half a pixel.
            ExpectNear(screen, {s.screen.x / 2.0f, s.screen.y / 2.0f, d}, 1e-2f, s.name);
        }
    }
}

TEST_F(CameraTest, LooksAlongPlusZWithPlusXRightAndPlusYUp) {
    Camera& cam = Make(kViews[0]);
    glm::vec3 centre = cam.WorldToScreenPoint({0, 0, 5});
    EXPECT_GT(cam.WorldToScreenPoint({1, 0, 5}).x, centre.x);
    EXPECT_GT(cam.WorldToScreenPoint({0, 1, 5}).y, centre.y) << "screen y grows upwards";
    EXPECT_LT(cam.WorldToScreenPoint({0, 0, -5}).z, 0) << "points behind have negative depth";
    // A 90 degree square view: the edge of the view at depth 5 is 5 units off the axis.
    cam.fieldOfView = 90;
    cam.SetScreenSize(100, 100);
    // Half the view at depth 5 is 5 * tan(45°) = 5 units, so x = 5 lands at 50 + 50 = 100, while y
    // = 0 stays at 50.
    ExpectNear(cam.WorldToScreenPoint({5, 0, 5}), {100, 50, 5}, 1e-3f, "right edge");
    // x = -2.5 is half way to the left edge, 50 - 25 = 25, and y = -5 is the bottom edge, 0.
    ExpectNear(cam.WorldToScreenPoint({-2.5f, -5, 5}), {25, 0, 5}, 1e-3f, "bottom");
    // Turned 90 degrees about y the camera looks along world +x, and world -z is on its right.
    cam.transform().SetEulerAngles({0, 90, 0});
    ExpectNear(cam.WorldToScreenPoint({5, 0, 0}), {50, 50, 5}, 1e-3f, "turned centre");
    EXPECT_GT(cam.WorldToScreenPoint({5, 0, -1}).x, 50);
}

TEST_F(CameraTest, OrthographicIgnoresDepth) {
    Camera& cam = Make(kViews[4]);  // at z = -10, size 5, 640x1136
    cam.orthographicSize = 5;
    for (float z : {0.0f, 10.0f, 90.0f}) {
        glm::vec3 top = cam.WorldToScreenPoint({0, 5, z});
        // orthographicSize is half the view height, so y = 5 reaches the top row, 568 + 568 =
        // 1136, at every depth. The camera stands at z = -10, which makes the depth z + 10.
        ExpectNear(top, {320, 1136, z + 10}, 1e-3f, "top edge");
    }
    Ray ray = cam.ScreenPointToRay(glm::vec2(0, 0));
    ExpectNear(ray.direction, {0, 0, 1}, 1e-6f, "parallel rays");
    // Pixel (0, 0) is the bottom-left corner: 5 units down and 5 * 640 / 1136, about 2.82, to the
    // left.
    ExpectNear(ray.origin, {-5 * 640.0f / 1136.0f, -5, -10 + cam.nearClipPlane}, 1e-4f, "from the near plane");
}

TEST_F(CameraTest, RayThroughAScreenPointPassesThroughTheWorldPoint) {
    const glm::vec3 offsets[] = {{0, 0, 5}, {1, 2, 3}, {-4, 1, 20}};
    for (const auto& s : kViews) {
        Camera& cam = Make(s);
        for (const auto& o : offsets) {
            glm::vec3 world = cam.CameraToWorld(o);
            Ray ray = cam.ScreenPointToRay(cam.WorldToScreenPoint(world));
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f) << s.name;
            // Rays start on the near plane in perspective views too, not at the camera's position.
            // Measuring in camera space makes the check independent of how the view is turned.
            EXPECT_NEAR(cam.WorldToCamera(ray.origin).z, cam.nearClipPlane, 1e-4f) << s.name;
            // The direction has length 1, so the dot product is the distance along the ray to the
            // spot nearest the point. If the ray misses, GetPoint(along) differs from the point by
            // the size of the miss.
            float along = glm::dot(world - ray.origin, ray.direction);
            EXPECT_GT(along, 0) << s.name;
            ExpectNear(ray.GetPoint(along), world, 2e-3f, s.name);
        }
    }
}

TEST_F(CameraTest, RendererMatricesAgreeWithScreenPoints) {
    for (const auto& s : kViews) {
        Camera& cam = Make(s);
        glm::mat4 clipFromWorld = cam.ProjectionMatrix() * cam.ViewMatrix();
        for (const glm::vec3& o : {glm::vec3(1, 2, 3), glm::vec3(-4, 1, 20), glm::vec3(0, 0, 999)}) {
            glm::vec3 world = cam.CameraToWorld(o);
            glm::vec4 clip = clipFromWorld * glm::vec4(world, 1);
            // Dividing by w gives the perspective views their foreshortening; an orthographic
            // projection leaves w at 1, so the same line serves both kinds.
            glm::vec3 ndc = glm::vec3(clip) / clip.w;
            glm::vec3 screen = cam.WorldToScreenPoint(world);
            // Maps -1..1 onto 0..width: an ndc.x of 0 on a 640 wide screen is pixel 320.
            EXPECT_NEAR((ndc.x + 1) * 0.5f * s.screen.x, screen.x, 0.05f) << s.name;
            EXPECT_NEAR((ndc.y + 1) * 0.5f * s.screen.y, screen.y, 0.05f) << s.name;
            EXPECT_GT(ndc.z, -1) << s.name;
            EXPECT_LT(ndc.z, 1) << s.name;
        }
        glm::vec4 nearPoint = clipFromWorld * glm::vec4(cam.CameraToWorld({0, 0, cam.nearClipPlane}), 1);
        glm::vec4 farPoint = clipFromWorld * glm::vec4(cam.CameraToWorld({0, 0, cam.farClipPlane}), 1);
        // OpenGL's depth range runs from -1 at the near plane to 1 at the far plane.
        EXPECT_NEAR(nearPoint.z / nearPoint.w, -1, 1e-3f) << s.name;
        EXPECT_NEAR(farPoint.z / farPoint.w, 1, 1e-3f) << s.name;
    }
}

TEST_F(CameraTest, MainCameraPrefersTheTaggedEnabledOne) {
    EXPECT_EQ(Camera::Main(bare.scene), nullptr);
    Camera& first = Make(kViews[0]);
    Camera& tagged = Make(kViews[1]);
    EXPECT_EQ(Camera::Main(bare.scene), &first) << "no tag: the first camera";
    // The tagged camera was created second, so this result shows that the tag outranks creation
    // order.
    tagged.gameObject().tag = "MainCamera";
    EXPECT_EQ(Camera::Main(bare.scene), &tagged);
    // A disabled camera is passed over even with the tag, and the choice falls back to the
    // untagged one.
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::Main(bare.scene), &first);
    first.gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(bare.scene), nullptr);

    // Gives the camera a size of its own first, so the 300 below can come only from the scene-wide
    // call.
    first.SetScreenSize(50, 50);
    Camera::SetScreenSizeAll(bare.scene, 300, 200);
    EXPECT_EQ(first.PixelWidth(), 300) << "inactive cameras get the size too, over their own";
    EXPECT_EQ(tagged.PixelHeight(), 200);
    Camera& later = bare.scene.CreateObject("later").AddComponent<Camera>();
    EXPECT_EQ(later.PixelWidth(), 300) << "a camera made afterwards follows the screen";
    EXPECT_FLOAT_EQ(later.Aspect(), 1.5f);
    later.SetScreenSize(100, 400);
    EXPECT_FLOAT_EQ(later.Aspect(), 0.25f) << "its own size wins until the screen changes";
}

}  // namespace
}  // namespace bt
