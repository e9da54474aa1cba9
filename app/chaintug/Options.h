#pragma once
#include <optional>
#include <string>

// Command-line options shared by the windowed game and the headless console.
struct Options {
  bool headless = false;
  std::string dataDir;     // preference store and logs
  std::string remoteFile;  // remote configuration JSON
  std::optional<unsigned> seed;
  std::string locale;
  std::string script;  // "-" = standard input
  double frameDt = 1.0 / 60.0;
  std::string timeUrl;
  std::string record;  // write the play as a replayable script here
  std::string screenshot;
  int frames = 0;  // with --screenshot: frames to run first
  int width = 540, height = 960;
  bool demo = false;  // the engine demo scene instead of the game
};

// Parses argv; on error returns false and sets `error`.
bool ParseOptions(int argc, char** argv, Options& o, std::string& error);
std::string DefaultDataDir();
std::string DefaultConfigDir();
const char* UsageText();
