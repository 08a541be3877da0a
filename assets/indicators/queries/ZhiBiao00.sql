-- 示例: the general indicators of a section, one row for each row of ZB00 whose code is a bill code.
WITH Named AS (SELECT * FROM Bills b WHERE b.Code <> '' AND b.ID = (SELECT MIN(c.ID) FROM Bills c WHERE c.Code = b.Code))
SELECT z.Code AS Code, z.Name AS Name, z.Unit AS Unit,
       COALESCE(CAST(b.DesignQuantity AS TEXT), '') AS InfoQty,
       COALESCE(CAST(NULLIF(b.DesignQuantity2, 0) AS TEXT), '') AS InfoQty2,
       COALESCE(b.TotalPrice, 0) / 10000.0 AS ProjEcoLine, '示例' AS MemoStr,
       z.UnionValue AS UnionValue, z.SerialNo + 1000 AS SerialNo
FROM ZB00 z LEFT JOIN Named b ON b.Code = z.UnionValue
ORDER BY z.SerialNo
