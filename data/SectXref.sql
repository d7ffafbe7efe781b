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
