-- The project-defaults data source (QuillonSystemDefaults.db): the table
-- [Project] with one row, here the built-in defaults of a new project.
-- sqlite3 QuillonSystemDefaults.db < QuillonSystemDefaults.sql
CREATE TABLE [Project] (
  [ID] INTEGER PRIMARY KEY,
  [ProjectPFlagsSet] INTEGER,
  [ProjectPFlagsValues] INTEGER,
  [ProjectBM] VARCHAR(255),
  [ProjectSFFlags] INTEGER,
  [ProjectSFJust] BOOLEAN,
  [ProjectSFDocWidth] INTEGER,
  [ProjectSFDefFont] VARCHAR(255),
  [ProjectSFDefFontSize] INTEGER,
  [ProjectSFTIS] VARCHAR(255),
  [ProjectLOCPrintDivTitles] BOOLEAN,
  [ProjectLOCPrintDivNbrs] BOOLEAN,
  [ProjectLOCULDivTitles] BOOLEAN,
  [ProjectLOCNumberSuffix] VARCHAR(255),
  [ProjectHdrDefaultLayout] INTEGER,
  [ProjectHdrCustom] BOOLEAN,
  [ProjectHdrCustomLayout] INTEGER,
  [ProjectHdrCustomUnderlines] INTEGER,
  [ProjectHdrCustomLines] INTEGER,
  [ProjectHdrCustomColumns] INTEGER,
  [ProjectHdrCustomRevision] INTEGER,
  [ProjectHdrCustomItems] INTEGER,
  [ProjectHdrCustomItem1] VARCHAR(255),
  [ProjectHdrCustomItem2] VARCHAR(255),
  [ProjectHdrCustomItem3] VARCHAR(255),
  [ProjectHdrCustomItem4] VARCHAR(255),
  [ProjectHdrCustomItem5] VARCHAR(255),
  [ProjectHdrCustomItem6] VARCHAR(255),
  [ProjectHdrCustomItem7] VARCHAR(255),
  [ProjectHdrCustomItem8] VARCHAR(255)
);

INSERT INTO [Project] VALUES (
  1, 0, 0, '025,025,025,025', 0,
  0, 660, 'Courier New', 11,
  '000,003,022,027,032,037,042,047,052,057,062,067,072,077,082,001,000,000,000,000,000,000,000,000,000,000,000,000,001,000,000,000,000,000,000,000,000,000,000,000,000',
  1, 1, 1, '',
  0, 0, 0, 3, 3, 72, 1, 5,
  '001,000,000,001,001,001,025,003',
  '002,000,001,001,027,001,055,003',
  '003,000,001,001,057,001,072,001',
  '004,000,001,001,057,002,072,002',
  '005,000,001,001,057,003,072,003',
  NULL, NULL, NULL
);
