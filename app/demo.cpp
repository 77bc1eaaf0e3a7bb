#include <iostream>

#include "engine/core/Log.h"

int main() {
    engine::Log::Info("pocketbrawl demo");
    return 0;
}
