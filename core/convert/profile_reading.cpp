/*
 * Reads a file twice, by identification and by the converter, and settles which reading the slice
 * engine can use. ReadProfile stores both results and the verdict in one ProfileReading; the two
 * text functions only put that into words. EngineReadingText suits any verdict, while
 * NotAProfileText is meant for kNotAProfile, since the guess at the file's kind is made for that
 * case only.
 */
#include "core/convert/profile_reading.h"

#include "core/formats/dzt/dzt_data_start.h"

namespace karvel {

ProfileReading ReadProfile(const std::string& path) {
  ProfileReading reading;
  reading.status = GetGprFileType(path.c_str(), &reading.info);
  reading.identified = reading.status == kGprFileTypeExamined && reading.info.file_type != FILE_UNKNOWN;
  reading.converted = OpenGprSource(path, reading.source);
  const bool dzt = reading.identified && (reading.info.file_type == FILE_DZT || reading.info.file_type == FILE_MOD_DZT);
  if (reading.converted.ok()) {
    // The identification reads DZT samples as unsigned and right after the
    // headers; current units write signed samples after an extended header.
    // The slice engine takes integer samples in the file's byte order only.
    const SampleFormat& format = reading.source.format;
    // The DZT test needs header_bytes from the identification, so it runs only for an identified
    // DZT.
    const bool misread = !reading.identified || format.big_endian || !format.IsInteger() ||
                         (dzt && (DztFileNeedsConversion(path, reading.info.header_bytes) ||
                                  format.kind == SampleFormat::kSigned));
    // Conversion outranks the channel count: a signed three-channel DZT gives kConvertFirst, an
    // unsigned one that needs no conversion kFirstChannel.
    reading.engine = misread                        ? EngineReading::kConvertFirst
                     : reading.source.channels > 1 ? EngineReading::kFirstChannel
                                                   : EngineReading::kAsItStands;
  } else if (reading.identified) {
    // The converter refused the file, but the identification's figures still serve the engine.
    reading.engine = EngineReading::kAsItStands;
  } else {
    // `engine` keeps its default, kNotAProfile.
    reading.kind = GuessFileKind(path);
  }
  return reading;
}

std::string EngineReadingText(const ProfileReading& reading) {
  switch (reading.engine) {
    case EngineReading::kAsItStands: return "the slice engine reads this file as the figures above say";
    case EngineReading::kFirstChannel:
      return "the slice engine reads channel 1 only of the " + std::to_string(reading.source.channels) +
             " channels: convert each into a file of its own to slice them all "
             "(karvel-cli convert IN OUTDIR --all-channels)";
    case EngineReading::kConvertFirst:
      // Tested first because `info` names a format only when the file was identified.
      if (!reading.identified) return "the slice engine cannot read this file: convert it first (karvel-cli convert)";
      if (reading.info.file_type == FILE_DZT || reading.info.file_type == FILE_MOD_DZT)
        return "the slice engine would read this file by the SIR-2000 rules (the figures above), which do not fit "
               "it: convert it first (karvel-cli convert)";
      return "the slice engine takes integer samples in the file's byte order only, which these are not: convert "
             "it first (karvel-cli convert)";
    case EngineReading::kNotAProfile: break;
  }
  return "the slice engine cannot read this file";
}

std::string NotAProfileText(const std::string& path, const ProfileReading& reading) {
  std::string text = path + ": not a radar profile Karvel reads";
  if (!reading.kind.name.empty()) return text + " (" + reading.kind.name + ")";
  // With kUnknownFormat the converter's message is left out; any other failure means it found
  // something particular to report.
  if (reading.converted.status != ConvertStatus::kUnknownFormat) return text + ": " + reading.converted.message;
  return text;
}

}  // namespace karvel
