# Warnings are errors on our own code; third-party headers come in as system includes.
# GCC 12's -Wrestrict, -Wstringop-overflow and -Warray-bounds misfire inside libstdc++'s string
# and vector code once it is optimised (GCC bugs 105329, 106199, 107852): off in optimised GCC
# builds only; the debug and sanitizer builds keep them.
function(bt_warnings target)
  set(gcc_optimised "$<AND:$<CXX_COMPILER_ID:GNU>,$<NOT:$<CONFIG:Debug>>>")
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers
    "$<${gcc_optimised}:-Wno-restrict>" "$<${gcc_optimised}:-Wno-stringop-overflow>"
    "$<${gcc_optimised}:-Wno-array-bounds>")
endfunction()
