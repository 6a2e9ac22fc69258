// Shadows a library header for game code, which reaches Dear ImGui only through engine/ (the engine
// links it privately; see engine/CMakeLists.txt and tests/CheckGameIncludes.cmake).
#error "game code may not use Dear ImGui: screens go through engine/gui"
