-- 示例: the descriptive indicators of a section, the design quantity of each bill that ZB03 names.
WITH Named AS (SELECT * FROM Bills b WHERE b.Code <> '' AND b.ID = (SELECT MIN(c.ID) FROM Bills c WHERE c.Code = b.Code))
SELECT z.Code AS Code, z.Name AS Name, z.Unit AS Unit, z.UnionValue AS UnionValue, z.SerialNo + 10008 AS SerialNo,
       COALESCE(CAST(b.DesignQuantity AS TEXT), '') AS InfoQty
FROM ZB03 z LEFT JOIN Named b ON b.Code = z.UnionValue
ORDER BY z.SerialNo
