// Command-line front of the font maker; see kUsage.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "font_maker.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // With no arguments the usage goes to stderr and the exit code is 2; a lone --help prints it to
  // stdout and exits 0.
  if (args.empty() || (args.size() == 1 && args[0] == "--help")) {
    std::fputs(fontmaker::kUsage, args.empty() ? stderr : stdout);
    return args.empty() ? 2 : 0;
  }
  try {
    const fontmaker::Command cmd = fontmaker::parseCommandLine(args);
    const fontmaker::Font font = fontmaker::makeFont(cmd.options);
    fontmaker::savePng(font.page, cmd.page);
    if (cmd.fillPage) fontmaker::savePng(font.fillPage, *cmd.fillPage);
    // The description names the page by its file name alone, without the directories given on the
    // command line.
    const std::string xml = fontmaker::describe(font, cmd.page.filename().string());
    std::FILE* out = std::fopen(cmd.description.c_str(), "wb");
    // written is false when the file cannot be opened or fewer bytes than the text's length are
    // written; a failing fclose also counts, since buffered bytes are only flushed there.
    bool written = out && std::fwrite(xml.data(), 1, xml.size(), out) == xml.size();
    if (out && std::fclose(out) != 0) written = false;
    if (!written) {
      std::fprintf(stderr, "qel_fontmaker: cannot write %s\n", cmd.description.c_str());
      return 1;
    }
  } catch (const std::exception& e) {
    // Any exception from parsing, rendering or saving ends the run with its message and exit code
    // 1.
    std::fprintf(stderr, "qel_fontmaker: %s\n", e.what());
    return 1;
  }
  return 0;
}
