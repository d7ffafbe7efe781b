#pragma once
// The control ids of the section-entry dialogs: Add External Sections, Edit
// External Section, New Section and Link to Project. The dialogs name their
// controls by these ids (the widgets' object names are the numbers), their
// rules enable and read them by the same ids.

namespace tamrin::entryctl {

// The fields the external-section dialogs share; New Section has the first three.
inline constexpr int Number = 1188;
inline constexpr int Title = 1189;
inline constexpr int HeaderDate = 1198;
inline constexpr int Pages = 1199;
inline constexpr int LanguageNone = 1082;
inline constexpr int LanguageEnglish = 1201;
inline constexpr int LanguageFrench = 1202;
inline constexpr int CountPages = 1200;
inline constexpr int ReadFileHeader = 1203;
// The outside-file group: the path, the file's role and the path kind.
inline constexpr int OutsideFile = 1195;
inline constexpr int RoleExport = 1191;
inline constexpr int RolePrint = 1192;
inline constexpr int RoleReference = 1193;
inline constexpr int FullPath = 1205;
inline constexpr int RelativePath = 1206;

// Add External Sections.
inline constexpr int KindNumberTitle = 1182;
inline constexpr int KindWithFile = 1183;
inline constexpr int UseListFile = 1185;
inline constexpr int ChooseListFile = 1196;
inline constexpr int ListFile = 1197;
inline constexpr int ChooseOutsideFile = 1194;
inline constexpr int RelativeFolder = 1204;

// Edit External Section.
inline constexpr int ChooseNewFile = 1323;
inline constexpr int FileOption1 = 1281;
inline constexpr int FileOption2 = 1282;
inline constexpr int FileOption3 = 1283;
inline constexpr int FileOption4 = 1284;

// Link to Project.
inline constexpr int LinkProjectFile = 1297;
inline constexpr int LinkChooseFile = 1298;
inline constexpr int LinkTitle = 1292;
inline constexpr int LinkWithTitle = 1290;
inline constexpr int LinkOnly = 1291;
inline constexpr int LinkCountPages = 1296;
inline constexpr int LinkFullPath = 1302;
inline constexpr int LinkRelativePath = 1303;
inline constexpr int LinkRelativeFolder = 1304;

} // namespace tamrin::entryctl
