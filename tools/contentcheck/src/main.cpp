// contentcheck: checks the game's content; see contentcheck/ContentCheck.h.
#include <iostream>

#include "contentcheck/ContentCheck.h"

int main(int argc, char** argv) {
    return contentcheck::Main(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
