// Shadows a library header for game code, which reaches Bullet only through engine/ (the engine
// links it privately; see engine/CMakeLists.txt and tests/CheckGameIncludes.cmake).
#error "game code may not use Bullet: bodies and colliders go through engine/physics"
