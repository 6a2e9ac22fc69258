# The layer rule, checked: game code reaches SDL, OpenGL, Bullet and ImGui only through engine/.
# Probes are compiled as if they were files of game/ (the game target's include paths and
# definitions, from FLAGS): every engine header others may include (HEADERS) must compile, and
# each library's headers must not. Then no source under GAME_DIR may name one in an #include.
file(STRINGS ${FLAGS} flags)
file(STRINGS ${HEADERS} headers)
set(failures "")

function(compile name source)
  file(WRITE ${WORK}/${name}.cpp "${source}")
  execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only ${flags} ${WORK}/${name}.cpp
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(result ${result} PARENT_SCOPE)
  set(output "${output}" PARENT_SCOPE)
endfunction()

# All at once: one of them reaching for a library fails here.
set(all "")
foreach(header ${headers})
  string(APPEND all "#include \"${header}\"\n")
endforeach()
compile(engine_headers "${all}int main() {}\n")
if(NOT result EQUAL 0)
  string(APPEND failures "the engine's headers do not compile as game code:\n${output}\n")
endif()

foreach(header SDL.h SDL2/SDL.h SDL_mixer.h btBulletDynamicsCommon.h bullet/btBulletDynamicsCommon.h
               btBulletCollisionCommon.h imgui.h imgui/imgui.h epoxy/gl.h GL/gl.h)
  compile(probe "#include <${header}>\nint main() {}\n")
  if(result EQUAL 0)
    string(APPEND failures "game code can include <${header}>\n")
  else()
    # Refused for the right reason: not found, or our shadow's #error (which names its path).
    string(FIND "${output}" "${header}" named)
    if(named EQUAL -1)
      string(APPEND failures "the probe of <${header}> failed for another reason:\n${output}\n")
    endif()
  endif()
endforeach()

# The rest of each library (<SDL2/SDL_mixer.h>, <bullet/...>) sits in the default include path too.
file(GLOB_RECURSE sources ${GAME_DIR}/*.h ${GAME_DIR}/*.cpp)
foreach(source ${sources})
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${lines})
    if(line MATCHES "[<\"/](SDL[^/]*|bullet/.*|bt[A-Z].*|Bullet[A-Za-z]*/.*|imgui[^/]*|imgui/.*|epoxy/.*|GL/.*)[>\"]")
      string(APPEND failures "${source}: ${line}\n")
    endif()
  endforeach()
endforeach()

list(LENGTH headers count)
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "${count} engine headers compile as game code; no library header is in reach of game/")
