-- 示例: the quantities of a design stage, for each row of ZB04 whose code is a bill code.
WITH Named AS (SELECT * FROM Bills b WHERE b.Code <> '' AND b.ID = (SELECT MIN(c.ID) FROM Bills c WHERE c.Code = b.Code))
SELECT z.Specs AS Specs, z.Name AS Name, z.Unit AS Unit, z.UnionValue AS UnionValue, z.SerialNo AS SerialNo,
       COALESCE(b.DesignQuantity, 0) AS Quantity,
       COALESCE(CAST(NULLIF(b.DesignQuantity2, 0) AS TEXT), '') AS DesignQty2
FROM ZB04 z LEFT JOIN Named b ON b.Code = z.UnionValue
ORDER BY z.SerialNo
