-- The walk's own orders, made afresh at each run (the walk releases, counts and closes them, so
-- a second run would find nothing left to do on the orders of an earlier one). They are company
-- 1's, due today, created by 'ROTEIRO'; the demo data and the user's work stay as they are.
--   9001, 9002  "Aguardando Chegada": released together by the walk
--   9003, 9004  released together with the conference of 9003: 9003 "Em Conferência", 9004
--               "Liberado" (its release is undone by the walk)
--   9005        "Conferido": the tick the walk sees refused
--   9018        "Em Conferência", supplier with an alphanumeric CNPJ: counted and closed
--   9019        "Em Conferência": counted at the keyboard and saved
--   9040        redispatch "Aguardando": counted and closed
-- Runs in one transaction on the walk's connection, before the module gets it.

-- An earlier run's orders and everything the walk or the module hung on them.
CREATE TEMP TABLE roteiro_ordem ON COMMIT DROP AS
SELECT ano_ordem_compra, numero_ordem_compra
  FROM norax_mat.ordem_compra
 WHERE usuario_criacao = 'ROTEIRO';
CREATE TEMP TABLE roteiro_conferencia ON COMMIT DROP AS
SELECT c.id_conferencia_fisica_oc
  FROM norax_mat.conferencia_fisica_oc c
  JOIN roteiro_ordem o USING (ano_ordem_compra, numero_ordem_compra);

-- A release of another order made together with one of these keeps its row, without conference.
UPDATE norax_mat.liberacao_confere_fisica l
   SET id_conferencia_fisica_oc = NULL
 WHERE l.id_conferencia_fisica_oc IN (SELECT id_conferencia_fisica_oc FROM roteiro_conferencia)
   AND (l.ano_ordem_compra, l.numero_ordem_compra) NOT IN (SELECT * FROM roteiro_ordem);
DELETE FROM norax_mat.liberacao_confere_fisica
 WHERE (ano_ordem_compra, numero_ordem_compra) IN (SELECT * FROM roteiro_ordem);
DELETE FROM norax_mat.item_conferencia_fisica_oc
 WHERE id_conferencia_fisica_oc IN (SELECT id_conferencia_fisica_oc FROM roteiro_conferencia)
    OR (ano_ordem_compra, numero_ordem_compra) IN (SELECT * FROM roteiro_ordem);
DELETE FROM norax_mat.conferencia_fisica_oc
 WHERE id_conferencia_fisica_oc IN (SELECT id_conferencia_fisica_oc FROM roteiro_conferencia);
DELETE FROM norax_mat.ordem_compra_redespacho
 WHERE (ano_ordem_compra, numero_ordem_compra) IN (SELECT * FROM roteiro_ordem);
DELETE FROM norax_mat.item_ordem_compra
 WHERE (ano_ordem_compra, numero_ordem_compra) IN (SELECT * FROM roteiro_ordem);
DELETE FROM norax_mat.ordem_compra
 WHERE (ano_ordem_compra, numero_ordem_compra) IN (SELECT * FROM roteiro_ordem);

-- NF-e access key (state, year and month, issuer CNPJ, model 55, series, number, emission type
-- 1, numeric code) with its modulo-11 check digit; a character weighs its code minus 48, so the
-- letters of an alphanumeric CNPJ count too.
CREATE OR REPLACE FUNCTION pg_temp.roteiro_chave_nfe(p_data timestamp, p_cnpj text, p_numero int)
RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  k text := '35' || to_char(p_data, 'YYMM') || lpad(p_cnpj, 14, '0') || '55001' ||
            lpad(p_numero::text, 9, '0') || '1' || lpad((90000000 + p_numero)::text, 8, '0');
  soma int := 0;
  peso int := 2;
  resto int;
BEGIN
  FOR i IN REVERSE length(k)..1 LOOP
    soma := soma + (ascii(substr(k, i, 1)) - 48) * peso;
    peso := CASE WHEN peso = 9 THEN 2 ELSE peso + 1 END;
  END LOOP;
  resto := soma % 11;
  RETURN k || CASE WHEN resto < 2 THEN 0 ELSE 11 - resto END;
END $$;

DO $$
DECLARE
  d timestamp := date_trunc('day', norax.sysdate());
  y numeric := extract(year FROM norax.sysdate());
  c numeric;
BEGIN
  INSERT INTO norax_mat.ordem_compra
    (ano_ordem_compra, numero_ordem_compra, codigo_empresa, codigo_fornecedor, numero_ordem,
     data_emissao, data_aprovado, aprovado, data_criacao, usuario_criacao, data_faturamento,
     previsao_entrega, direta, observacao, sequencial_local_entrega, redespacho,
     situacao_redespacho)
  SELECT y, o.numero, 1, o.fornecedor, 'OC-' || o.numero,
         d - interval '10 days' + interval '9 hours', d - interval '9 days' + interval '14 hours',
         'S', d - interval '10 days' + interval '8 hours', 'ROTEIRO', d - interval '2 days', d, 0,
         'ROTEIRO DE DEMONSTRACAO', 1, o.redespacho, o.situacao
    FROM (VALUES (9001, 1, 0, NULL), (9002, 3, 0, NULL), (9003, 1, 0, NULL), (9004, 4, 0, NULL),
                 (9005, 1, 0, NULL), (9018, 8, 0, NULL), (9019, 3, 0, NULL), (9040, 1, 1, 'P'))
         AS o(numero, fornecedor, redespacho, situacao);

  INSERT INTO norax_mat.item_ordem_compra
    (ano_ordem_compra, numero_ordem_compra, sequencial_item, codigo_material, quantidade,
     valor_unitario)
  SELECT y, i.numero, row_number() OVER (PARTITION BY i.numero ORDER BY i.material),
         i.material, i.quantidade, i.valor
    FROM (VALUES
      (9001, 101, 500, 4.35), (9001, 102, 40, 89.90),
      (9002, 107, 200, 12.80), (9002, 104, 1500, 1.15),
      (9003, 101, 300, 4.35), (9003, 113, 10, 310.00),
      (9004, 105, 600, 3.20), (9004, 106, 24, 45.00),
      (9005, 101, 250, 4.35), (9005, 103, 80, 35.00),
      (9018, 101, 350, 4.35), (9018, 104, 900, 1.15),
      (9019, 107, 120, 12.80), (9019, 112, 2000, 0.42),
      (9040, 101, 120, 4.35), (9040, 102, 10, 89.90)
    ) AS i(numero, material, quantidade, valor);

  -- 9003 and 9004 on one truck: the release row of 9004 carries the conference of 9003.
  c := norax_mat.gera_conferencia_fisica_oc(y, 9003, 0, 'E', NULL);
  INSERT INTO norax_mat.liberacao_confere_fisica
    (id_liberacao_confere_fisica, ano_ordem_compra, numero_ordem_compra,
     id_conferencia_fisica_oc, placa_veiculo, nome_motorista, chave_acesso_nfe,
     usuario_liberacao, data_liberacao)
  SELECT nextval('norax_mat.sq_liberacao_confere_fisica'), y, l.numero, c, 'RTR 9A03',
         'LUIZ CARLOS MOTA',
         pg_temp.roteiro_chave_nfe(d, (SELECT cgc FROM norax_mat.fornecedor
                                        WHERE codigo_fornecedor = l.fornecedor), l.nota),
         'PORTARIA', d + interval '7 hours'
    FROM (VALUES (9003, 1, 9803), (9004, 4, 9804)) AS l(numero, fornecedor, nota);

  -- 9005: counted and closed.
  c := norax_mat.gera_conferencia_fisica_oc(y, 9005, 0, 'E', NULL);
  INSERT INTO norax_mat.liberacao_confere_fisica
    (id_liberacao_confere_fisica, ano_ordem_compra, numero_ordem_compra,
     id_conferencia_fisica_oc, placa_veiculo, nome_motorista, chave_acesso_nfe,
     usuario_liberacao, data_liberacao)
  VALUES (nextval('norax_mat.sq_liberacao_confere_fisica'), y, 9005, c, 'RTR 9A05',
          'LUIZ CARLOS MOTA',
          pg_temp.roteiro_chave_nfe(d, (SELECT cgc FROM norax_mat.fornecedor
                                         WHERE codigo_fornecedor = 1), 9805),
          'PORTARIA', d + interval '7 hours');
  UPDATE norax_mat.item_conferencia_fisica_oc SET quantidade_conferida = quantidade_pedida
   WHERE id_conferencia_fisica_oc = c;
  UPDATE norax_mat.conferencia_fisica_oc
     SET situacao = 'F', usuario_fechamento = 'CONFERENTE', data_fechamento = d + interval '8 hours'
   WHERE id_conferencia_fisica_oc = c;

  -- 9018 and 9019: released on their own, nothing counted yet.
  c := norax_mat.gera_conferencia_fisica_oc(y, 9018, 0, 'E', NULL);
  INSERT INTO norax_mat.liberacao_confere_fisica
    (id_liberacao_confere_fisica, ano_ordem_compra, numero_ordem_compra,
     id_conferencia_fisica_oc, placa_veiculo, nome_motorista, chave_acesso_nfe,
     usuario_liberacao, data_liberacao)
  VALUES (nextval('norax_mat.sq_liberacao_confere_fisica'), y, 9018, c, 'FRI 9A18',
          'ANA PAULA ROCHA',
          pg_temp.roteiro_chave_nfe(d, (SELECT cgc FROM norax_mat.fornecedor
                                         WHERE codigo_fornecedor = 8), 9818),
          'PORTARIA', d + interval '7 hours 40 minutes');
  c := norax_mat.gera_conferencia_fisica_oc(y, 9019, 0, 'E', NULL);
  INSERT INTO norax_mat.liberacao_confere_fisica
    (id_liberacao_confere_fisica, ano_ordem_compra, numero_ordem_compra,
     id_conferencia_fisica_oc, placa_veiculo, nome_motorista, chave_acesso_nfe,
     usuario_liberacao, data_liberacao)
  VALUES (nextval('norax_mat.sq_liberacao_confere_fisica'), y, 9019, c, 'QWE 9R19',
          'MARCOS ANTONIO LIMA',
          pg_temp.roteiro_chave_nfe(d, (SELECT cgc FROM norax_mat.fornecedor
                                         WHERE codigo_fornecedor = 3), 9819),
          'PORTARIA', d + interval '8 hours');
END $$;
