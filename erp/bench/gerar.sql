-- Large-data generator (run through erp/bench/generate, which sets the psql variables
-- pedidos, dias_atras, dias_adiante and semente).
--
-- Orders get the numbers 900000001 on, in the year of their issue; their suppliers (codes
-- 900001 on) and materials (codes 90000001 on) are made here too, so the generated data never
-- collides with other rows. Each order's fate depends on how far its expected delivery lies
-- in the past:
--   more than a week ago  85% concluded (conference 'C', release, entry invoice 'F'), 5%
--                         conferred, 4% being counted, 6% never arrived
--   the last week         30% concluded, 20% conferred, 20% being counted, 10% released,
--                         20% waiting
--   today                 5% conferred, 15% being counted, 15% released, 65% waiting
--   ahead                 all waiting
-- 3% of the orders are redispatches; 1% of the concluded ones had an earlier conference too.

\set ON_ERROR_STOP on
SET client_min_messages = warning;
\timing off

SELECT setseed(:semente);

-- Check digit of an NF-e key's first 43 digits: modulo 11, weights 2 to 9 from the right.
CREATE FUNCTION pg_temp.dv_nfe(p_chave text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT (CASE WHEN s % 11 < 2 THEN 0 ELSE 11 - s % 11 END)::text
    FROM (SELECT sum(substr(p_chave, 44 - i, 1)::int * (2 + (i - 1) % 8)) AS s
            FROM generate_series(1, 43) i) t
$$;

BEGIN;

-- Companies: those of the database; three of our own when there are fewer than three.
INSERT INTO norax_fis.empresa (codigo_empresa, razao_social)
SELECT 900 + g, 'EMPRESA CARGA ' || g
  FROM generate_series(1, 3) g
 WHERE (SELECT count(*) FROM norax_fis.empresa) < 3
ON CONFLICT DO NOTHING;

INSERT INTO norax_mat.unidade_medida (codigo_unidade_medida, descricao)
VALUES ('UN', 'UNIDADE'), ('KG', 'QUILOGRAMA'), ('CX', 'CAIXA')
ON CONFLICT DO NOTHING;

INSERT INTO norax_mat.fornecedor (codigo_fornecedor, razao_social, cgc, tipo_pessoa, conta_contabil)
SELECT 900000 + g, 'FORNECEDOR CARGA ' || g, lpad((900000 + g)::text, 12, '0') || '00', 'J',
       '2.1.1.09.' || g
  FROM generate_series(1, 400) g
ON CONFLICT DO NOTHING;

INSERT INTO norax_mat.material (codigo_material, nome, codigo_unidade_medida, tipo_material)
SELECT 90000000 + g, 'MATERIAL CARGA ' || lpad(g::text, 4, '0'),
       (ARRAY['UN', 'KG', 'CX'])[1 + g % 3], CASE WHEN g % 50 = 0 THEN 'S' ELSE 'M' END
  FROM generate_series(1, 600) g
ON CONFLICT DO NOTHING;

INSERT INTO norax_mat.material_saida_codbarras (codigo_material, codigo_empresa, tipo_codigo_barra)
SELECT m.codigo_material, e.codigo_empresa, m.codigo_material % 2
  FROM norax_mat.material m CROSS JOIN norax_fis.empresa e
 WHERE m.codigo_material BETWEEN 90000001 AND 90000600 AND m.codigo_material % 3 = 0
ON CONFLICT DO NOTHING;

-- Rows of an earlier run go first (children before parents).
CREATE TEMP TABLE carga_antiga ON COMMIT DROP AS
  SELECT ano_ordem_compra, numero_ordem_compra FROM norax_mat.ordem_compra
   WHERE numero_ordem_compra > 900000000;
DELETE FROM norax_mat.item_conferencia_fisica_oc i USING carga_antiga a
 WHERE i.ano_ordem_compra = a.ano_ordem_compra AND i.numero_ordem_compra = a.numero_ordem_compra;
DELETE FROM norax_mat.liberacao_confere_fisica l USING carga_antiga a
 WHERE l.ano_ordem_compra = a.ano_ordem_compra AND l.numero_ordem_compra = a.numero_ordem_compra;
CREATE TEMP TABLE carga_notas ON COMMIT DROP AS
  SELECT c.sequencial_nota_entrada FROM norax_mat.conferencia_fisica_oc c
    JOIN carga_antiga a USING (ano_ordem_compra, numero_ordem_compra)
   WHERE c.sequencial_nota_entrada IS NOT NULL;
DELETE FROM norax_mat.conferencia_fisica_oc c USING carga_antiga a
 WHERE c.ano_ordem_compra = a.ano_ordem_compra AND c.numero_ordem_compra = a.numero_ordem_compra;
DELETE FROM norax_mat.nota_entrada n USING carga_notas c
 WHERE n.sequencial_nota_entrada = c.sequencial_nota_entrada;
DELETE FROM norax_mat.ordem_compra_redespacho r USING carga_antiga a
 WHERE r.ano_ordem_compra = a.ano_ordem_compra AND r.numero_ordem_compra = a.numero_ordem_compra;
DELETE FROM norax_mat.item_ordem_compra i USING carga_antiga a
 WHERE i.ano_ordem_compra = a.ano_ordem_compra AND i.numero_ordem_compra = a.numero_ordem_compra;
DELETE FROM norax_mat.ordem_compra o USING carga_antiga a
 WHERE o.ano_ordem_compra = a.ano_ordem_compra AND o.numero_ordem_compra = a.numero_ordem_compra;

-- The orders to make, with their fate. Companies are chosen with a skew (the first ones get
-- most orders), dates evenly over the span.
CREATE TEMP TABLE carga ON COMMIT DROP AS
WITH empresas AS (
  SELECT array_agg(codigo_empresa ORDER BY codigo_empresa) lista FROM norax_fis.empresa
), sorteio AS (
  SELECT g,
         date_trunc('day', norax.sysdate())
           + (floor(random() * (:dias_atras + :dias_adiante + 1))::int - :dias_atras)
             * interval '1 day' AS previsao,
         random() AS sorte,
         random() AS sorte_empresa,
         random() AS sorte_redespacho
    FROM generate_series(1, :pedidos) g
), base AS (
  -- Numbered and written in the order they were issued, as the ERP numbers and stores them:
  -- a month's orders, and the rows that follow them, lie together.
  SELECT (row_number() OVER (ORDER BY s.previsao, s.g))::int AS i, s.previsao, s.sorte, s.sorte_empresa,
         s.sorte_redespacho
    FROM sorteio s
)
SELECT b.i,
       900000000 + b.i AS numero,
       e.lista[1 + floor(power(b.sorte_empresa, 2) * array_length(e.lista, 1))::int] AS empresa,
       900001 + (b.i::bigint * 7919) % 400 AS fornecedor,
       b.previsao,
       extract(year FROM b.previsao - interval '10 days')::numeric AS ano,
       b.sorte_redespacho < 0.03 AS redespacho,
       CASE
         WHEN b.previsao > date_trunc('day', norax.sysdate()) THEN 'AG'
         WHEN b.previsao = date_trunc('day', norax.sysdate()) THEN
           CASE WHEN b.sorte < 0.05 THEN 'CF' WHEN b.sorte < 0.20 THEN 'EC'
                WHEN b.sorte < 0.35 THEN 'LI' ELSE 'AG' END
         WHEN b.previsao >= date_trunc('day', norax.sysdate()) - interval '7 days' THEN
           CASE WHEN b.sorte < 0.30 THEN 'CO' WHEN b.sorte < 0.50 THEN 'CF'
                WHEN b.sorte < 0.70 THEN 'EC' WHEN b.sorte < 0.80 THEN 'LI' ELSE 'AG' END
         ELSE
           CASE WHEN b.sorte < 0.85 THEN 'CO' WHEN b.sorte < 0.90 THEN 'CF'
                WHEN b.sorte < 0.94 THEN 'EC' ELSE 'AG' END
       END AS destino,
       1 + (b.i * 13) % 6 AS itens
  FROM base b CROSS JOIN empresas e;

-- Redispatch situations by fate: waiting ones 'P' (or null), the others further on; a
-- redispatch goes through the purchase conference only once accepted.
INSERT INTO norax_mat.ordem_compra
  (ano_ordem_compra, numero_ordem_compra, codigo_empresa, codigo_fornecedor, numero_ordem,
   data_emissao, data_aprovado, aprovado, data_criacao, usuario_criacao, data_faturamento,
   previsao_entrega, direta, redespacho, situacao_redespacho, usuario_fechamento_redespacho,
   data_fechamento_redespacho)
SELECT c.ano, c.numero, c.empresa, c.fornecedor, 'OC-' || c.i,
       c.previsao - interval '10 days' + interval '9 hours',
       c.previsao - interval '9 days' + interval '14 hours',
       CASE WHEN c.i % 50 = 0 THEN 'N' ELSE 'S' END,
       c.previsao - interval '10 days' + interval '8 hours', 'CARGA',
       c.previsao - interval '2 days', c.previsao, 0,
       CASE WHEN c.redespacho THEN 1 ELSE 0 END,
       CASE WHEN NOT c.redespacho THEN NULL
            WHEN c.destino = 'AG' THEN CASE WHEN c.i % 2 = 0 THEN 'P' END
            WHEN c.destino = 'LI' THEN 'F'
            WHEN c.destino IN ('EC', 'CF') THEN CASE WHEN c.i % 4 = 0 THEN 'R' ELSE 'A' END
            ELSE 'C' END,
       CASE WHEN c.redespacho AND c.destino <> 'AG' THEN 'CONFERENTE' END,
       CASE WHEN c.redespacho AND c.destino <> 'AG' THEN c.previsao END
  FROM carga c
 ORDER BY c.i;

INSERT INTO norax_mat.item_ordem_compra
  (ano_ordem_compra, numero_ordem_compra, sequencial_item, codigo_material, quantidade,
   valor_unitario)
SELECT c.ano, c.numero, k,
       90000001 + (c.i * 37 + k * 97) % 600,
       (1 + (c.i * k) % 200) * CASE WHEN k % 3 = 0 THEN 2.5 ELSE 10 END,
       round((1 + (c.i + k) % 90)::numeric * 1.37, 2)
  FROM carga c CROSS JOIN LATERAL generate_series(1, c.itens) k
 ORDER BY c.i, k;

-- Conferences (one per arrived order; 1% of the concluded ones have an older one as well),
-- not for unapproved orders nor for redispatches not accepted.
CREATE TEMP TABLE carga_conf ON COMMIT DROP AS
SELECT nextval('norax_mat.sq_conferencia_fisica_oc') AS id, c.*, false AS anterior
  FROM carga c
 WHERE c.destino IN ('EC', 'CF', 'CO') AND c.i % 50 <> 0
   AND (NOT c.redespacho OR c.destino = 'CO' OR c.i % 4 <> 0)
 ORDER BY c.i;
INSERT INTO carga_conf
SELECT nextval('norax_mat.sq_conferencia_fisica_oc'), c.i, c.numero, c.empresa, c.fornecedor,
       c.previsao, c.ano, c.redespacho, 'CO', c.itens, true
  FROM carga_conf c
 WHERE c.destino = 'CO' AND c.i % 100 = 7;

-- Entry invoices of conferred and concluded conferences (half of the conferred ones have
-- theirs registered, still open).
CREATE TEMP TABLE carga_nota ON COMMIT DROP AS
SELECT nextval('norax_mat.sq_nota_entrada') AS seq, f.id, f.i, f.empresa, f.fornecedor,
       f.previsao, f.destino, f.anterior,
       (f.i * 2 + CASE WHEN f.anterior THEN 1 ELSE 0 END) % 1000000000 AS nota,
       CASE WHEN f.destino = 'CO' THEN 'F' ELSE 'A' END AS situacao
  FROM carga_conf f
 WHERE f.destino = 'CO' OR (f.destino = 'CF' AND f.i % 2 = 0);

INSERT INTO norax_mat.nota_entrada
  (sequencial_nota_entrada, nota_entrada, serie, codigo_fornecedor, codigo_empresa, situacao,
   data_emissao, data_entrada, chave_acesso_nfe, valor_total)
SELECT n.seq, n.nota, '1', n.fornecedor, n.empresa, n.situacao,
       n.previsao - interval '1 day', n.previsao,
       k.k || pg_temp.dv_nfe(k.k),
       round((100 + n.i % 9000)::numeric * 1.5, 2)
  FROM carga_nota n
  CROSS JOIN LATERAL (
    SELECT '41' || to_char(n.previsao, 'YYMM') || lpad(n.fornecedor::text, 12, '0') || '00' ||
           '55' || '001' || lpad(n.nota::text, 9, '0') || '1' ||
           lpad((n.i % 100000000)::text, 8, '0') AS k) k;

INSERT INTO norax_mat.conferencia_fisica_oc
  (id_conferencia_fisica_oc, ano_ordem_compra, numero_ordem_compra, situacao,
   numero_nota_entrada, serie, codigo_fornecedor_nota, chave_acesso_nfe, sequencial_nota_entrada,
   usuario_criacao, data_criacao, usuario_fechamento, data_fechamento, origem_receb_parcial)
SELECT f.id, f.ano, f.numero,
       CASE f.destino WHEN 'EC' THEN 'E' WHEN 'CF' THEN 'F' ELSE 'C' END,
       CASE WHEN f.destino <> 'EC' THEN (f.i * 2 + CASE WHEN f.anterior THEN 1 ELSE 0 END) % 1000000000 END,
       CASE WHEN f.destino <> 'EC' THEN '1' END,
       CASE WHEN f.destino <> 'EC' THEN f.fornecedor END,
       n.chave, n.seq,
       'CONFERENTE', f.previsao + interval '7 hours' - CASE WHEN f.anterior THEN interval '3 days' ELSE interval '0' END,
       CASE WHEN f.destino <> 'EC' THEN 'CONFERENTE' END,
       CASE WHEN f.destino <> 'EC' THEN f.previsao + interval '9 hours' END,
       CASE WHEN f.i % 200 = 3 THEN 1 ELSE 0 END
  FROM carga_conf f
  LEFT JOIN (SELECT cn.id, cn.seq, ne.chave_acesso_nfe AS chave
               FROM carga_nota cn
               JOIN norax_mat.nota_entrada ne ON ne.sequencial_nota_entrada = cn.seq) n
         ON n.id = f.id;

-- Counted items: the order's items; concluded and conferred ones fully counted, those being
-- counted halfway.
INSERT INTO norax_mat.item_conferencia_fisica_oc
  (id_item_conferencia_fisica_oc, id_conferencia_fisica_oc, ano_ordem_compra,
   numero_ordem_compra, codigo_material, quantidade_pedida, quantidade_conferida, origem)
SELECT nextval('norax_mat.sq_item_conferencia_fisica_oc'), f.id, f.ano, f.numero,
       i.codigo_material, i.quantidade,
       CASE WHEN f.destino <> 'EC' THEN i.quantidade
            WHEN i.sequencial_item % 2 = 0 THEN i.quantidade END,
       'A'
  FROM carga_conf f
  JOIN norax_mat.item_ordem_compra i
    ON i.ano_ordem_compra = f.ano AND i.numero_ordem_compra = f.numero;

-- Releases: orders being counted and conferred, most concluded ones, and released orders
-- without a conference of their own. Those came on the truck of an order of the same company
-- and day being counted, and carry its conference id (none when there was no such order).
CREATE INDEX ON carga_conf (empresa, previsao) WHERE destino = 'EC' AND NOT anterior;
INSERT INTO norax_mat.liberacao_confere_fisica
  (id_liberacao_confere_fisica, ano_ordem_compra, numero_ordem_compra,
   id_conferencia_fisica_oc, placa_veiculo, nome_motorista, chave_acesso_nfe,
   usuario_liberacao, data_liberacao)
SELECT nextval('norax_mat.sq_liberacao_confere_fisica'), c.ano, c.numero,
       CASE WHEN c.destino = 'LI'
            THEN (SELECT min(f2.id) FROM carga_conf f2
                   WHERE f2.empresa = c.empresa AND f2.previsao = c.previsao
                     AND f2.destino = 'EC' AND NOT f2.anterior)
            ELSE f.id END,
       chr(65 + c.i % 26) || chr(65 + (c.i / 26) % 26) || chr(65 + (c.i / 676) % 26) || ' ' ||
         (c.i % 10)::text || chr(65 + (c.i / 10) % 26) || lpad((c.i % 100)::text, 2, '0'),
       'MOTORISTA ' || (c.i % 500), NULL, 'PORTARIA', c.previsao + interval '6 hours'
  FROM carga c
  LEFT JOIN carga_conf f ON f.i = c.i AND NOT f.anterior
 WHERE c.i % 50 <> 0
   AND (c.destino = 'LI' OR (f.id IS NOT NULL AND (c.destino <> 'CO' OR c.i % 10 <> 0)));

-- Redispatch count rows of redispatches that went beyond waiting.
INSERT INTO norax_mat.ordem_compra_redespacho
  (id_ordem_compra_redespacho, ano_ordem_compra, numero_ordem_compra, codigo_material,
   quantidade, quantidade_conferida)
SELECT nextval('norax_mat.sq_ordem_compra_redespacho'), i.ano_ordem_compra,
       i.numero_ordem_compra, i.codigo_material, i.quantidade, i.quantidade
  FROM carga c
  JOIN norax_mat.item_ordem_compra i
    ON i.ano_ordem_compra = c.ano AND i.numero_ordem_compra = c.numero
 WHERE c.redespacho AND c.destino <> 'AG';

COMMIT;

-- Vacuumed as well as analysed, as a server's autovacuum leaves settled rows: the visibility
-- map then lets index-only scans skip the tables.
VACUUM ANALYZE norax_mat.ordem_compra;
VACUUM ANALYZE norax_mat.item_ordem_compra;
VACUUM ANALYZE norax_mat.conferencia_fisica_oc;
VACUUM ANALYZE norax_mat.item_conferencia_fisica_oc;
VACUUM ANALYZE norax_mat.liberacao_confere_fisica;
VACUUM ANALYZE norax_mat.nota_entrada;
VACUUM ANALYZE norax_mat.ordem_compra_redespacho;

\pset footer off
SELECT count(*) AS ordens,
       count(*) FILTER (WHERE redespacho = 1) AS redespachos
  FROM norax_mat.ordem_compra WHERE numero_ordem_compra > 900000000;
