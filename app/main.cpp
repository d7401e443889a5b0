#include <cstdio>
int main() { std::puts("Zoo Swap: the game window arrives with the SDL2 backend."); return 0; }
