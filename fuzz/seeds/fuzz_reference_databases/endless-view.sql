CREATE VIEW [Titles] AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n)
  SELECT 1 AS [CatalogID], 0 AS [SubCatalog], printf('%02d', x % 100) AS [Division], 'E' AS [ETitle], 'F' AS [FTitle] FROM n;
CREATE VIEW [Xref] AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n)
  SELECT '07210' AS [MF_1995], '' AS [MF_2004], '' AS [ETitle_1995], '' AS [FTitle_1995], '' AS [ETitle_2004],
         '' AS [FTitle_2004], 0 AS [Duplicate_1995], 0 AS [EChange], 0 AS [FChange] FROM n;
