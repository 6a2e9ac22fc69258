// SHA-256 against published digests, across the lengths where the padding takes a second block.
#include "apps/brasstide/Sha256.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace bt::runner {
namespace {

// The message is a std::string so that long inputs can be built by repeating a character.
struct Known {
    std::string message;
    const char* digest;
};

class Sha256Known : public ::testing::TestWithParam<Known> {};

TEST_P(Sha256Known, MatchesTheStandardDigest) { EXPECT_EQ(Sha256Hex(GetParam().message), GetParam().digest); }

// Padding adds one marker byte and an 8-byte length to fill 64-byte blocks. So 55 bytes just fit
// one block (55 + 1 + 8 = 64) and 56 spill into a second; 63 leave room for the marker alone, 64
// for nothing, and 119 just fill two blocks. A million bytes are exactly 15625 blocks, with the
// padding in one more.
INSTANTIATE_TEST_SUITE_P(
    Messages, Sha256Known,
    ::testing::Values(Known{"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
                      Known{"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
                      Known{std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
                      Known{std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
                      Known{std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
                      Known{std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
                      Known{std::string(119, 'a'), "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
                      Known{std::string(1000000, 'a'),
                            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"}),
    [](const ::testing::TestParamInfo<Known>& i) {
        return i.param.message.size() > 3 ? "a_times_" + std::to_string(i.param.message.size())
                                          : test::CaseName(i.param.message.empty() ? "empty" : i.param.message);
    });

}  // namespace
}  // namespace bt::runner
