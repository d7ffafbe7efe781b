#pragma once
// Result codes shared by the project store and the helpers around it:
// 0 is success, every failure is a distinct negative number. The numbers are
// the system's own and appear in messages ("...; error=-31"), so never renumber.

namespace tamrin {

// A result code that cannot be dropped unseen: it reads and compares like the
// int it holds (switch, case err::X, std::to_string), but a call whose result
// is ignored draws -Wunused-result. Where ignoring is right, say why and cast
// to void.
class [[nodiscard]] StoreError {
public:
    constexpr StoreError(int code = 0) noexcept : code_(code) {}
    constexpr operator int() const noexcept { return code_; }

private:
    int code_;
};

namespace err {
inline constexpr StoreError Ok = 0;
inline constexpr StoreError ReadOnly = -11;            // opened read-only, or shared open fell back
inline constexpr StoreError LegacyNumberTooLarge = -12;
inline constexpr StoreError LegacyResourceBad = -13;
inline constexpr StoreError NoFreeSlot = -19;
inline constexpr StoreError NoStoredText = -21;
inline constexpr StoreError DatabaseUnreadable = -61; // a reference database that is no database
inline constexpr StoreError DatabaseIndexRefused = -62;
inline constexpr StoreError DatabaseOpenFailed = -69;
inline constexpr StoreError NothingToStore = -71;      // a dialog ended with OK but gave nothing to add
inline constexpr StoreError SectionOpen = -22;
inline constexpr StoreError SectionNotOpen = -23;
inline constexpr StoreError AlreadyRetired = -24;
inline constexpr StoreError TooManyGroups = -29;
inline constexpr StoreError NotProjectFile = -31;      // or a record head does not match
inline constexpr StoreError NewerVersion = -32;
inline constexpr StoreError BadSlot = -33;
inline constexpr StoreError LockNotHeld = -34;
inline constexpr StoreError FileMissingForRead = -40;
inline constexpr StoreError NoTempName = -41;
inline constexpr StoreError FileMissing = -42;
inline constexpr StoreError NothingToRemove = -43;   // an exported file to delete is not there
inline constexpr StoreError OpenFailed = -48;
inline constexpr StoreError PathNotFound = -49;
inline constexpr StoreError SeekFailed = -52;
inline constexpr StoreError ReadFailed = -53;
inline constexpr StoreError ShortRead = -54;           // or an empty file or text
inline constexpr StoreError WriteFailed = -55;
inline constexpr StoreError WorkingFileLocked = -57;
inline constexpr StoreError WorkingFileUndeletable = -58;
inline constexpr StoreError NoName = -59;              // or a reserved prefix above 1024
inline constexpr StoreError SectionDataErrors = -74;   // loaded, but some section data had errors
inline constexpr StoreError HeaderRebuild1 = -81;
inline constexpr StoreError HeaderUnreadable = -82;    // a section file whose header cannot be decoded
inline constexpr StoreError HeaderRebuild4 = -84;
inline constexpr StoreError HeaderRebuild5 = -85;
inline constexpr StoreError BufferTooShort = -83;      // a section buffer shorter than 16 bytes
inline constexpr StoreError ConversionFailed = -86;    // a structured text gave no line text
inline constexpr StoreError Cancelled = -91;           // the user cancelled the dialog
} // namespace err

} // namespace tamrin
