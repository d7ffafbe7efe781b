-- The division-titles database (DivnTitl.db): table [Titles], one row per
-- division and numbering edition (1: the 1995 edition, 2: the 2004 edition).
CREATE TABLE [Titles] (
  [CatalogID] INTEGER NOT NULL,
  [SubCatalog] INTEGER NOT NULL DEFAULT 0,
  [Division] VARCHAR(255) NOT NULL,
  [ETitle] VARCHAR(255),
  [FTitle] VARCHAR(255)
);
CREATE UNIQUE INDEX [TitlesKey] ON [Titles] ([CatalogID], [Division]);
INSERT INTO [Titles] ([CatalogID], [Division], [ETitle], [FTitle]) VALUES
  (1, '01', 'General Requirements', 'Exigences générales'),
  (1, '02', 'Site Work', 'Aménagement de l''emplacement'),
  (1, '03', 'Concrete', 'Béton'),
  (1, '04', 'Masonry', 'Maçonnerie'),
  (1, '05', 'Metals', 'Métaux'),
  (1, '06', 'Wood and Plastics', 'Bois et plastiques'),
  (1, '07', 'Thermal and Moisture Protection', 'Isolation thermique et étanchéité'),
  (1, '08', 'Doors and Windows', 'Portes et fenêtres'),
  (1, '09', 'Finishes', 'Revêtements de finition'),
  (1, '10', 'Specialties', 'Produits spéciaux'),
  (1, '11', 'Equipment', 'Équipements'),
  (1, '12', 'Furnishings', 'Ameublement'),
  (1, '13', 'Special Construction', 'Ouvrages spéciaux'),
  (1, '14', 'Conveying Systems', 'Systèmes transporteurs'),
  (1, '15', 'Mechanical', 'Mécanique'),
  (1, '16', 'Electrical', 'Électricité'),
  (2, '00', 'Procurement and Contracting Requirements', 'Exigences relatives à l''approvisionnement et aux contrats'),
  (2, '01', 'General Requirements', 'Exigences générales'),
  (2, '02', 'Existing Conditions', 'Conditions existantes'),
  (2, '03', 'Concrete', 'Béton'),
  (2, '04', 'Masonry', 'Maçonnerie'),
  (2, '05', 'Metals', 'Métaux'),
  (2, '06', 'Wood, Plastics and Composites', 'Bois, plastiques et composites'),
  (2, '07', 'Thermal and Moisture Protection', 'Isolation thermique et étanchéité'),
  (2, '08', 'Openings', 'Ouvertures'),
  (2, '09', 'Finishes', 'Revêtements de finition'),
  (2, '10', 'Specialties', 'Produits spéciaux'),
  (2, '11', 'Equipment', 'Équipements'),
  (2, '12', 'Furnishings', 'Ameublement'),
  (2, '13', 'Special Construction', 'Ouvrages spéciaux'),
  (2, '14', 'Conveying Equipment', 'Équipements transporteurs'),
  (2, '21', 'Fire Suppression', 'Extinction des incendies'),
  (2, '22', 'Plumbing', 'Plomberie'),
  (2, '23', 'Heating, Ventilating and Air Conditioning', 'Chauffage, ventilation et conditionnement d''air'),
  (2, '25', 'Integrated Automation', 'Automatisation intégrée'),
  (2, '26', 'Electrical', 'Électricité'),
  (2, '27', 'Communications', 'Communications'),
  (2, '28', 'Electronic Safety and Security', 'Sûreté et sécurité électroniques'),
  (2, '31', 'Earthwork', 'Terrassement'),
  (2, '32', 'Exterior Improvements', 'Aménagements extérieurs'),
  (2, '33', 'Utilities', 'Services publics');
-- The section cross-reference database (SectXref.db): table [Xref], each
-- section's number and titles in the 1995 and the 2004 numbering.
CREATE TABLE [Xref] (
  [MF_1995] VARCHAR(255),
  [MF_2004] VARCHAR(255),
  [ETitle_1995] VARCHAR(255),
  [FTitle_1995] VARCHAR(255),
  [ETitle_2004] VARCHAR(255),
  [FTitle_2004] VARCHAR(255),
  [Duplicate_1995] BOOLEAN NOT NULL DEFAULT 0,
  [EChange] BOOLEAN NOT NULL DEFAULT 0,
  [FChange] BOOLEAN NOT NULL DEFAULT 0
);
CREATE INDEX [MF_1995] ON [Xref] ([MF_1995]);
INSERT INTO [Xref] VALUES
  ('01010', '01 11 00', 'Summary of Work', 'Résumé des travaux', 'Summary of Work', 'Résumé des travaux', 0, 0, 0),
  ('03300', '03 30 00', 'Cast-in-Place Concrete', 'Béton coulé en place', 'Cast-in-Place Concrete', 'Béton coulé en place', 0, 0, 0),
  ('04050', '04 05 00', 'Masonry Procedures', 'Maçonnerie - Méthodes d''exécution', 'Common Work Results for Masonry', 'Maçonnerie - Exigences générales concernant les résultats des travaux', 0, 1, 1),
  ('07210', '07 21 13', 'Building Insulation', 'Isolants', 'Board Insulation', 'Isolants en panneaux', 1, 1, 1),
  ('07210', '07 21 16', 'Building Insulation', 'Isolants', 'Blanket Insulation', 'Isolants en matelas', 1, 1, 1),
  ('09250', '09 21 16', 'Gypsum Board', 'Plaques de plâtre', 'Gypsum Board Assemblies', 'Revêtements en plaques de plâtre', 0, 1, 1),
  ('09910', '09 91 23', 'Painting', 'Peinturage', 'Interior Painting', 'Peinturage intérieur', 0, 1, 1),
  ('16010', '26 05 00', 'Electrical General Requirements', 'Électricité - Exigences générales', 'Common Work Results for Electrical', 'Électricité - Exigences générales concernant les résultats des travaux', 0, 1, 1);
-- The technical-standards database (TechStds.db): table [Standards], one
-- record per published edition and language of a standard. DOC_TYPE is the
-- organisation key ("%3.3d"), DOC_NMBR the number in capitals; the lookup
-- fields are filled from DOC_NO by the maintenance pass.
CREATE TABLE [Standards] (
  [PRD_ID] DOUBLE,
  [DOC_NO] VARCHAR(255),
  [DOC_TYPE] VARCHAR(255) NOT NULL DEFAULT '',
  [DOC_NMBR] VARCHAR(255) NOT NULL DEFAULT '',
  [EDITION] DATE,
  [DOC_REVN] VARCHAR(255) NOT NULL DEFAULT '',
  [DOC_DUP] BOOLEAN NOT NULL DEFAULT 0,
  [DOC_EDTN] VARCHAR(255) NOT NULL DEFAULT '',
  [DOC_SUFX] VARCHAR(255) NOT NULL DEFAULT '',
  [DOC_LANG] VARCHAR(255) NOT NULL DEFAULT '',
  [DOC_NMBR_ALT1] VARCHAR(255) NOT NULL DEFAULT '',
  [DOC_NMBR_ALT2] VARCHAR(255) NOT NULL DEFAULT '',
  [TITLE] VARCHAR(255) NOT NULL DEFAULT '',
  [TITLE_ALT] VARCHAR(255) NOT NULL DEFAULT ''
);
CREATE INDEX [DOC_NO] ON [Standards] ([DOC_NO]);
CREATE INDEX [STD] ON [Standards] ([DOC_TYPE], [DOC_NMBR], [DOC_LANG]);
CREATE INDEX [STD_ALT1] ON [Standards] ([DOC_TYPE], [DOC_NMBR_ALT1], [DOC_LANG]);
CREATE INDEX [STD_ALT2] ON [Standards] ([DOC_TYPE], [DOC_NMBR_ALT2], [DOC_LANG]);
CREATE INDEX [STD_SUFFIX] ON [Standards] ([DOC_TYPE], [DOC_NMBR], [DOC_SUFX]);

INSERT INTO [Standards] ([PRD_ID], [DOC_NO], [DOC_TYPE], [DOC_NMBR], [EDITION], [DOC_REVN], [DOC_EDTN],
                         [DOC_SUFX], [DOC_LANG], [DOC_NMBR_ALT1], [DOC_NMBR_ALT2], [TITLE]) VALUES
  (1001, 'ASTM C150-01', '005', 'C150', '2001-06-10', '2001', '', '', 'E', '', '', 'Specification for Portland Cement (superseded)'),
  (1002, 'ASTM C150-04', '005', 'C150', '2004-03-01', '2004', '', '', 'E', '', '', 'Standard Specification for Portland Cement'),
  (1003, 'ASTM C920-05', '005', 'C920', '2005-01-01', '2005', '', '', 'E', '', '', 'Standard Specification for Elastomeric Joint Sealants'),
  (1004, 'ASTM A653/A653M-04a', '005', 'A653/A653M', '2004-05-01', '2004', 'a', '', 'E', 'A653', 'A653M', 'Standard Specification for Steel Sheet, Zinc-Coated (Galvanized)'),
  (2001, 'CAN/CSA-A23.1-04', '000', 'A23.1', '2004-12-01', '2004', '', '', 'E', '', '', 'Concrete Materials and Methods of Concrete Construction'),
  (2002, 'CAN/CSA-A23.1-F04', '000', 'A23.1', '2004-12-01', '2004', '', '', 'F', '', '', 'Béton : Constituants et exécution des travaux'),
  (2003, 'CSA O121-M1978', '192', 'O121', '1978-01-01', '1978', '', 'M', 'E', '', '', 'Douglas Fir Plywood'),
  (3001, 'CAN/CGSB-1.181-99', '003', '1.181', '1999-07-01', '1999', '', '', 'E', '', '', 'Ready-Mixed Organic Zinc-Rich Coating'),
  (3002, 'CGSB 1-GP-12c', '003', '1.12C', NULL, '', '', '', 'B', '', '', 'Standard Paint Colours / Couleurs normalisées des peintures'),
  (4001, 'CAN/ULC-S102-03', '', '', '2003-01-01', '', '', '', '', '', '', 'Standard Method of Test for Surface Burning Characteristics'),
  (9001, 'NFPA 13-2002', '049', '13', '2002-01-01', '2002', '', '', 'E', '', '', 'Installation of Sprinkler Systems');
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
