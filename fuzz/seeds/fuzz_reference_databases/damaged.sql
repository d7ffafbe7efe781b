CREATE TABLE [Titles] ([CatalogID] TEXT, [SubCatalog] BLOB, [Division] INTEGER, [ETitle] REAL, [FTitle] BLOB);
INSERT INTO [Titles] VALUES ('1', x'00ff', 3, 1e308, printf('%.*c', 5000, 'x')), (2, NULL, NULL, NULL, NULL),
  (-9223372036854775808, 0, '0123456789', '', x''), (1, 0, '08', printf('%.*c', 300, 'T'), 'F');
CREATE TABLE [Xref] ([MF_1995] INTEGER, [MF_2004] BLOB, [ETitle_1995] REAL, [Duplicate_1995] TEXT);
INSERT INTO [Xref] VALUES (7210, x'0001', 1.5, 'yes'), (NULL, NULL, NULL, NULL), ('07210', '07 21 13', 'A', 99999999999);
CREATE TABLE [Standards] ([PRD_ID] TEXT, [DOC_NO] BLOB, [DOC_TYPE] INTEGER, [DOC_NMBR] REAL, [EDITION] TEXT);
INSERT INTO [Standards] VALUES ('x', x'00', 5, 150, '9999-99-99'), (NULL, NULL, NULL, NULL, NULL), (1e308, 'ASTM C150', '005', 'C150', printf('%.*c', 3000, '2'));
CREATE TABLE [Project] ([ID] TEXT, [ProjectSFDocWidth] TEXT, [ProjectHdrDefaultLayout] INTEGER, [ProjectHdrCustom] TEXT, [ProjectBM] INTEGER);
INSERT INTO [Project] VALUES ('a', '99999999999999999999', -2147483648, 'maybe', 2147483647);
