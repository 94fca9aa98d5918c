/*
 * Picks the client or the server from the first argument, turns the remaining ones into that
 * command's options and returns its result as the exit status. An argument that is unknown, lacks
 * its value or has a bad one ends in the usage text before anything is started. A repeated option
 * overrides the earlier one, except the server's --map, which adds another map.
 */
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/ClientCommand.h"
#include "app/ServerCommand.h"

namespace {

// The defaults serve misuse, with status 2 on stderr; a request for help passes stdout and 0
// instead.
int Usage(FILE* to = stderr, int status = 2) {
  std::fprintf(
      to,
      "usage: emberveil server [--map FILE]... [--layers FILE] [--definitions DIR] [--tick N] "
      "[--frames N] [--transport native|kcp|tcp]\n"
      "       emberveil client [--offscreen] [--mobile] [--gallery [--kit]] [--map FILE] [--size W H] "
      "[--frame-limit N] [--screenshot-after N FILE]\n"
      "       emberveil --help\n");
  return status;
}

// Accepts only a positive number that fills the whole text: "12x" stops at the x, while "", "0"
// and "-5" fail the test for being above zero. out is written even when the result is false.
bool ParseNumber(const char* text, long& out) {
  char* end = nullptr;
  out = std::strtol(text, &end, 10);
  return end && *end == '\0' && out > 0;
}

int Client(int argc, char** argv) {
  app::ClientOptions options;
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    long number = 0, other = 0;
    if (arg == "--offscreen") {
      options.offscreen = true;
    } else if (arg == "--mobile") {
      options.mobile = true;
    } else if (arg == "--gallery") {
      options.gallery = true;
    } else if (arg == "--kit") {
      options.kit = true;
    } else if (arg == "--map" && i + 1 < argc) {
      options.map = argv[++i];
    } else if (arg == "--frame-limit" && i + 1 < argc && ParseNumber(argv[++i], number)) {
      // The condition has already moved i onto the value. A bad number still ends in Usage,
      // because arg keeps the option's name and matches no later branch.
      options.frameLimit = static_cast<int>(number);
    } else if (arg == "--size" && i + 2 < argc && ParseNumber(argv[i + 1], number) &&
               ParseNumber(argv[i + 2], other) && number <= 16384 && other <= 16384) {
      options.width = static_cast<int>(number);
      options.height = static_cast<int>(other);
      // The condition only looked ahead at the two values, so they are skipped here.
      i += 2;
    } else if (arg == "--screenshot-after" && i + 2 < argc && ParseNumber(argv[i + 1], number)) {
      options.screenshotAfter = number;
      options.screenshot = argv[i + 2];
      i += 2;
    } else {
      return Usage();
    }
  }
  // Checked after the loop, so --kit may come before --gallery.
  if (options.kit && !options.gallery) return Usage();
  return app::RunClient(options);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string_view command = argv[1];
  if (command == "--help" || command == "-h") return Usage(stdout, 0);
  if (command == "client") return Client(argc, argv);
  if (command != "server") return Usage();

  app::ServerOptions options;
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Worked out before a branch moves i, so it tells whether this option has an argument after
    // it.
    const bool hasValue = i + 1 < argc;
    long number = 0;
    if (arg == "--map" && hasValue) {
      options.maps.emplace_back(argv[++i]);
    } else if (arg == "--layers" && hasValue) {
      options.layers = argv[++i];
    } else if (arg == "--transport" && hasValue &&
               (std::string_view(argv[i + 1]) == "native" ||
                std::string_view(argv[i + 1]) == "kcp" || std::string_view(argv[i + 1]) == "tcp")) {
      // Other transport names never get here: they fall through to Usage.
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
  // The sample map is a fallback only; one --map is enough to leave it out.
  if (options.maps.empty()) options.maps.emplace_back("content/maps/sample.tmj");
  return app::RunServer(options);
}
