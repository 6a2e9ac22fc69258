# BT_SANITIZE: OFF; ON for AddressSanitizer with UndefinedBehaviorSanitizer (what scripts/test
# builds); "thread" for ThreadSanitizer (the tsan preset: the tests that cross threads).
if(BT_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(BT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
