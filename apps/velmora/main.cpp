#include <cstdio>

int main() {
    std::puts("velmora " VELMORA_VERSION);
    return 0;
}
