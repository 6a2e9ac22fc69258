// Checked handles: a Ref goes null when its component or object goes, never comes back for a new
// object in the same slot, and dereferencing a stale one is a programmer's error that asserts.
#include "engine/core/Handle.h"

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "support/TestSupport.h"

namespace bt {
namespace {

class Plain : public Cloneable<Plain, Behaviour> {
public:
    int value = 7;
};

TEST(Handle, ARefGoesNullWithItsComponentOrItsObject) {
    test::BareScene s;
    GameObject& a = s.scene.CreateObject("a");
    Ref<Plain> component(&a.AddComponent<Plain>());
    GameObject& b = s.scene.CreateObject("b");
    Ref<Plain> onObject(&b.AddComponent<Plain>());
    ObjectRef bRef = b.Ref();
    EXPECT_EQ((*component).value, 7);

    s.scene.Destroy(*component);
    s.scene.Destroy(b);
    EXPECT_TRUE(component) << "both stay until the end of the frame";
    EXPECT_TRUE(onObject);
    s.Frame();
    EXPECT_FALSE(component);
    EXPECT_NE(s.scene.Get(a.Ref()), nullptr) << "its object lives on";
    EXPECT_FALSE(onObject);
    EXPECT_FALSE(bRef);
    // A new object in the freed slot is not the old one.
    Ref<Plain> fresh(&s.scene.CreateObject("c").AddComponent<Plain>());
    EXPECT_EQ(fresh.Object().slot, bRef.slot);
    EXPECT_FALSE(onObject);
    EXPECT_FALSE(bRef);
    EXPECT_FALSE(Ref<Plain>(nullptr));
}

#ifndef NDEBUG
TEST(HandleDeathTest, DereferencingAStaleRefAsserts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    test::BareScene s;
    GameObject& a = s.scene.CreateObject("a");
    Ref<Plain> ref(&a.AddComponent<Plain>());
    s.scene.Destroy(a);
    s.Frame();
    EXPECT_DEATH((void)(*ref).value, "dereferencing a Ref whose component or object is gone");
    EXPECT_DEATH((void)(*Ref<Plain>()).value, "dereferencing a Ref");
}
#endif

}  // namespace
}  // namespace bt
