// Shadows a library header for game code, which reaches OpenGL only through engine/ (the engine
// links it privately; see engine/CMakeLists.txt and tests/CheckGameIncludes.cmake).
#error "game code may not use OpenGL: draw through engine/render"
