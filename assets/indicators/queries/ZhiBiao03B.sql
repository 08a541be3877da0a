-- 示例: the indicator rows of a section, listed as they are.
WITH Named AS (SELECT * FROM Bills b WHERE b.Code <> '' AND b.ID = (SELECT MIN(c.ID) FROM Bills c WHERE c.Code = b.Code))
SELECT z.Code AS Code, z.Kind1 AS Kind1, z.Kind2 AS Kind2, z.Kind3 AS Kind3, z.Name AS Name, z.Unit AS Unit,
       z.UnionValue AS UnionValue, z.SerialNo AS SerialNo,
       COALESCE(CAST(b.DesignQuantity AS TEXT), '') AS DesignQty,
       COALESCE(CAST(NULLIF(b.DesignQuantity2, 0) AS TEXT), '') AS DesignQty2
FROM ZB03 z LEFT JOIN Named b ON b.Code = z.UnionValue
ORDER BY z.SerialNo
