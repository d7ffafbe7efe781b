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
