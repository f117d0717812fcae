// karvel-cli draw [--width PX] [--dpi N] [--stretch KIND] [--raster] [--no-wait] OUTDIR
// (SLICE.TXT... | SET.INF): figures of slices for a report, and a contact
// sheet of all of them.
#include <gdal.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "core/export/placement.h"
#include "core/formats/text/number_field.h"
#include "platform/parallel/parallel_for.h"
#include "platform/atomic_output.h"
#include "platform/path.h"
#include "tools/commands.h"
#include "core/viewer/slice_figure.h"
#include "tools/output_lock.h"

namespace fs = std::filesystem;

namespace karvel::cli {
namespace {

constexpr const char* kUsage =
    "usage: karvel-cli draw [--width PX] [--dpi N] [--stretch p2-98|minmax|common|sqrt|log] [--raster] [--no-wait] OUTDIR "
    "(SLICE.TXT... | SET.INF)\n";
constexpr int kMinDpi = 24;

struct DrawRequest {
  DrawOptions options;
  bool raster = false;
  bool noWait = false;  // refuse, rather than wait for, a run writing into OUTDIR
  std::vector<std::string> positional;
};

// Reads an integer option value within [low, high]; "" or what is wrong.
std::string TakeInt(const Args& args, std::size_t& i, int low, int high, int& value) {
  const std::string name = args[i];
  if (i + 1 >= args.size() || !ParseIntField(args[++i], value) || value < low || value > high) {
    return name + " takes a whole number from " + std::to_string(low) + " to " + std::to_string(high);
  }
  return "";
}

std::string TakeArgs(const Args& args, DrawRequest& request) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string failure;
    if (arg == "--width") {
      failure = TakeInt(args, i, kMinFigureWidth, kMaxFigureWidth, request.options.width);
    } else if (arg == "--dpi") {
      failure = TakeInt(args, i, kMinDpi, kMaxFigureDpi, request.options.dpi);
    } else if (arg == "--stretch") {
      const std::optional<StretchKind> kind = i + 1 < args.size() ? ParseStretch(args[++i]) : std::nullopt;
      if (!kind) failure = "--stretch takes p2-98, minmax, common, sqrt or log";
      else request.options.stretch = *kind;
    } else if (arg == "--raster") {
      request.raster = true;
    } else if (arg == "--no-wait") {
      request.noWait = true;
    } else if (arg.rfind("--", 0) == 0) {
      failure = "unknown option " + arg;
    } else {
      request.positional.push_back(arg);
    }
    if (!failure.empty()) return failure;
  }
  return request.positional.size() < 2 ? "an output folder and slice files are needed" : "";
}

bool IsInfName(const std::string& name) {
  std::string extension = fs::path(ResolvePath(name)).extension().string();
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return extension == ".INF";
}

// What is drawn: the set, a file stem, a title and a sheet label per slice.
struct Drawing {
  SliceSet set;
  FigureNames names;
};

// Reads the one INF file's set, or every TXT file as a grid of the same
// shape; every slice is read and checked before any picture is written, so
// bad input leaves no partial set of pictures. Returns "" or why not.
std::string ReadDrawing(const std::vector<std::string>& inputs, Drawing& drawing) {
  if (inputs.size() == 1 && IsInfName(inputs[0])) {
    std::string reason;
    const SliceSetStatus status = ReadSliceSet(inputs[0], drawing.set, &reason);
    if (status != kSliceSetRead) return std::string(ReadSliceSetMessage(status)) + " (" + reason + ")";
    drawing.names = FigureNamesOf(drawing.set);
    return "";
  }
  std::vector<SliceGrid> slices;
  for (const std::string& input : inputs) {
    SliceGrid slice;
    if (!ReadSliceGrid(input, slice)) return "cannot read a slice grid from " + input;
    if (!slices.empty() && (slice.columns != slices[0].columns || slice.rows != slices[0].rows)) {
      return input + " has another grid than the first slice";
    }
    drawing.names.stems.push_back(fs::path(ResolvePath(input)).stem().string());
    slices.push_back(std::move(slice));
  }
  drawing.names.titles = drawing.names.stems;
  drawing.names.labels = drawing.names.stems;
  drawing.set = SetOfGrids(std::move(slices));
  return "";
}

// A picture, staged under its temporary name until the whole set is
// written; "" when it is, else what went wrong with it.
struct Staged {
  std::unique_ptr<AtomicOutput> file;
  std::string failure;
};

// Encodes `image` for `name`. A picture larger than PNG allows is refused
// before anything is written.
Staged Stage(const fs::path& name, const RgbImage& image, int dpi) {
  Staged staged;
  if (image.width > kPngMaxSide || image.height > kPngMaxSide) {
    staged.failure = name.string() + ": a picture of " + std::to_string(image.width) + " x " +
                     std::to_string(image.height) + " pixels, more than a PNG picture holds (" +
                     std::to_string(kPngMaxSide) + " a side)";
    return staged;
  }
  staged.file = EncodePng(name.string(), image, dpi);
  if (!staged.file) staged.failure = name.string() + ": " + std::strerror(errno);
  return staged;
}

// The world file of the bare raster `name`; "" or what failed.
std::string WriteWorldFile(const Drawing& drawing, const fs::path& name) {
  const std::array<double, 6> transform = SliceGeoTransform(drawing.set, Placement{});
  if (!GDALWriteWorldFile(name.c_str(), "pgw", const_cast<double*>(transform.data()))) {
    return fs::path(name).replace_extension(".pgw").string();
  }
  return "";
}

}  // namespace

int RunDraw(const Args& args) {
  DrawRequest request;
  if (const std::string failure = TakeArgs(args, request); !failure.empty()) {
    std::fprintf(stderr, "karvel-cli draw: %s\n%s", failure.c_str(), kUsage);
    return kExitUsage;
  }
  const fs::path out = request.positional[0];
  Drawing drawing;
  if (const std::string failure = ReadDrawing({request.positional.begin() + 1, request.positional.end()}, drawing);
      !failure.empty()) {
    std::fprintf(stderr, "karvel-cli draw: %s\n", failure.c_str());
    return 1;
  }
  std::error_code ec;
  fs::create_directories(out, ec);
  FolderLock lock(out.string(), LockHolder("draw"));
  if (!LockOutputFolder(lock, out.string(), request.noWait)) return kExitRefused;
  const std::string font = FigureText::SansFontFile();
  if (font.empty()) std::fprintf(stderr, "karvel-cli draw: no sans font found; the figures carry no texts\n");

  // The pictures are independent: they are drawn and compressed on every
  // core. The contact sheet comes first, a task per row of it and one for
  // its foot (the parts touch separate pixels), and the task finishing its
  // last part compresses it while the figures are still drawn: the sheet,
  // the largest picture, would otherwise be drawn and compressed on one
  // thread after them. Task parts + k is slice k's figure and, when asked,
  // its raster. Every picture
  // waits under its temporary name until all are written: the set replaces
  // the older pictures whole or not at all.
  const std::size_t count = drawing.set.slices.size();
  const auto sheetRows = static_cast<std::size_t>(ContactSheetRows(drawing.set)), sheetParts = sheetRows + 1;
  std::vector<Staged> figures(count + 1), rasters(count + 1);
  std::vector<fs::path> rasterNames(count + 1);
  const fs::path sheet = out / kContactSheetName;
  RgbImage sheetImage = ContactSheetPage(drawing.set, request.options);
  std::atomic<std::size_t> sheetPartsDrawn{0};
  ParallelFor(sheetParts + count, 1, [&](std::size_t begin, std::size_t end) {
    const FigureText text(font);
    for (std::size_t i = begin; i < end; ++i) {
      if (i < sheetParts) {
        if (i < sheetRows) {
          DrawContactSheetRow(sheetImage, drawing.set, drawing.names.labels, request.options, text,
                              static_cast<int>(i));
        } else {
          DrawContactSheetFoot(sheetImage, drawing.set, request.options, text);
        }
        if (++sheetPartsDrawn == sheetParts) figures[0] = Stage(sheet, sheetImage, request.options.dpi);
        continue;
      }
      const std::size_t k = i - sheetParts;
      const fs::path figure = out / FigureFileName(drawing.names.stems[k], drawing.set.slices[k]);
      figures[k + 1] = Stage(figure, SliceFigure(drawing.set, k, drawing.names.titles[k], request.options, text),
                             request.options.dpi);
      if (request.raster) {
        rasterNames[k + 1] = out / (drawing.names.stems[k] + ".png");
        rasters[k + 1] = Stage(rasterNames[k + 1], SliceRaster(drawing.set, k, request.options), 0);
      }
    }
  });
  for (const std::vector<Staged>* pictures : {&figures, &rasters}) {
    for (const Staged& picture : *pictures) {
      if (!picture.failure.empty()) {
        std::fprintf(stderr, "karvel-cli draw: cannot write %s\n", picture.failure.c_str());
        return 1;
      }
    }
  }
  // Moving a picture over an older one makes the file system write the new
  // one's blocks and drop the old one's pages, milliseconds a file: the
  // pictures are moved into place on every core.
  std::vector<Staged*> staged;
  for (std::vector<Staged>* pictures : {&figures, &rasters}) {
    for (Staged& picture : *pictures) {
      if (picture.file) staged.push_back(&picture);
    }
  }
  std::vector<int> moveErrors(staged.size(), 0);
  ParallelFor(staged.size(), 1, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      if (!staged[i]->file->Commit()) moveErrors[i] = errno != 0 ? errno : EIO;
    }
  });
  for (std::size_t i = 0; i < staged.size(); ++i) {
    if (moveErrors[i] != 0) {
      std::fprintf(stderr, "karvel-cli draw: cannot write %s: %s\n", staged[i]->file->path().c_str(),
                   std::strerror(moveErrors[i]));
      return 1;
    }
  }
  for (std::size_t i = 1; request.raster && i <= count; ++i) {
    if (const std::string failed = WriteWorldFile(drawing, rasterNames[i]); !failed.empty()) {
      std::fprintf(stderr, "karvel-cli draw: cannot write %s\n", failed.c_str());
      return 1;
    }
  }
  std::printf("Figures:  %s (one per slice, named by value range: the map with axes, scale bar and colour bar; %s)\n"
              "Overview: %s (slices in order, left to right, top to bottom, each labelled)\n",
              out.c_str(), StretchLabel(request.options.stretch), sheet.c_str());
  if (request.raster) std::printf("Rasters:  %s (STEM.png, one pixel a cell, with a .pgw world file)\n", out.c_str());
  return 0;
}

}  // namespace karvel::cli
