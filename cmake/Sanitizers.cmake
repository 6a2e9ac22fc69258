# BT_SANITIZE: OFF; ON for AddressSanitizer with UndefinedBehaviorSanitizer (what scripts/test
# builds); "thread" for ThreadSanitizer (the tsan preset: the tests that cross threads).
if(BT_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  # gcc 12 misreads std::string's inlined copies as out of bounds or overflowing under
  # ThreadSanitizer's instrumentation (plain string concatenations); the other builds keep the checks.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-array-bounds -Wno-stringop-overflow)
  endif()
  add_link_options(-fsanitize=thread)
elseif(BT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Every executable calls this: the AddressSanitizer build compiles the runtime's defaults into it.
function(bt_sanitizer_defaults target)
  if(BT_SANITIZE AND NOT BT_SANITIZE STREQUAL "thread")
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/AsanDefaults.cpp)
  endif()
endfunction()
