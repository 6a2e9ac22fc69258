// Shadows a library header for game code, which reaches SDL only through engine/ (the engine
// links it privately; see engine/CMakeLists.txt and tests/CheckGameIncludes.cmake).
#error "game code may not use SDL: input, windows and sound go through engine/platform and engine/audio"
