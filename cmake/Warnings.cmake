# Warnings are errors on our own code; third-party headers come in as system includes.
# GCC 12's -Wrestrict misfires inside libstdc++'s string code at -O2/-O3 (GCC bug 105329).
function(bt_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    -Wno-missing-field-initializers $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
endfunction()
