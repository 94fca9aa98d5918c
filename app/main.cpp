#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/ServerCommand.h"

namespace {

int Usage() {
  std::fprintf(
      stderr,
      "usage: emberveil server [--map FILE]... [--layers FILE] [--definitions DIR] [--tick N] "
      "[--frames N] [--transport native|kcp|tcp]\n");
  return 2;
}

bool ParseNumber(const char* text, long& out) {
  char* end = nullptr;
  out = std::strtol(text, &end, 10);
  return end && *end == '\0' && out > 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string_view command = argv[1];
  if (command != "server") return Usage();

  app::ServerOptions options;
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    long number = 0;
    if (arg == "--map" && hasValue) {
      options.maps.emplace_back(argv[++i]);
    } else if (arg == "--layers" && hasValue) {
      options.layers = argv[++i];
    } else if (arg == "--transport" && hasValue &&
               (std::string_view(argv[i + 1]) == "native" ||
                std::string_view(argv[i + 1]) == "kcp" || std::string_view(argv[i + 1]) == "tcp")) {
      options.transport = argv[++i];
    } else if (arg == "--definitions" && hasValue) {
      options.definitions = argv[++i];
    } else if (arg == "--tick" && hasValue && ParseNumber(argv[++i], number)) {
      options.ticksPerSecond = static_cast<int>(number);
    } else if (arg == "--frames" && hasValue && ParseNumber(argv[++i], number)) {
      options.frames = number;
    } else {
      return Usage();
    }
  }
  if (options.maps.empty()) options.maps.emplace_back("content/maps/sample.tmj");
  return app::RunServer(options);
}
