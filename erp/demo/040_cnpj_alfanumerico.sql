-- Demo data, part 4: a supplier with an alphanumeric CNPJ (valid since July 2026) and an order of
-- company 1 due today, released with the NF-e key of its invoice, whose CNPJ group carries
-- letters:
--   1018  "Em Conferência": released on its own (conference 'E', nothing counted yet); its
--         release row holds the key of invoice 888, series 1, of supplier 8

INSERT INTO norax_mat.fornecedor
  (codigo_fornecedor, razao_social, cgc, cgc_matriz, tipo_pessoa, conta_contabil)
VALUES
  (8, 'ALFA NOVA EMBALAGENS LTDA', '0X0J92JY000196', NULL, 'J', '2.1.1.01.0008')
ON CONFLICT DO NOTHING;

-- NF-e access key whose characters weigh their code minus 48 in the modulo-11 check digit
-- (digits their value, 'A' 17 ... 'Z' 42).
CREATE FUNCTION pg_temp.chave_nfe_alfa(p_uf int, p_data timestamp, p_cnpj text, p_serie int,
                                       p_numero int, p_codigo int) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  k text := lpad(p_uf::text, 2, '0') || to_char(p_data, 'YYMM') || lpad(p_cnpj, 14, '0') || '55' ||
            lpad(p_serie::text, 3, '0') || lpad(p_numero::text, 9, '0') || '1' ||
            lpad(p_codigo::text, 8, '0');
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
     previsao_entrega, direta, observacao, sequencial_local_entrega, redespacho)
  VALUES
    (y, 1018, 1, 8, 'OC-1018', d - interval '10 days' + interval '9 hours',
     d - interval '9 days' + interval '14 hours', 'S', d - interval '10 days' + interval '8 hours',
     'COMPRADOR', d - interval '2 days', d, 0, 'FORNECEDOR COM CNPJ ALFANUMERICO', 1, 0);
  INSERT INTO norax_mat.item_ordem_compra
    (ano_ordem_compra, numero_ordem_compra, sequencial_item, codigo_material, quantidade,
     valor_unitario)
  VALUES (y, 1018, 1, 101, 350, 4.35), (y, 1018, 2, 104, 900, 1.15);

  c := norax_mat.gera_conferencia_fisica_oc(y, 1018, 0, 'E', NULL);
  INSERT INTO norax_mat.liberacao_confere_fisica
    (id_liberacao_confere_fisica, ano_ordem_compra, numero_ordem_compra,
     id_conferencia_fisica_oc, placa_veiculo, nome_motorista, chave_acesso_nfe,
     usuario_liberacao, data_liberacao)
  VALUES
    (nextval('norax_mat.sq_liberacao_confere_fisica'), y, 1018, c, 'FRI 8A42', 'ANA PAULA ROCHA',
     pg_temp.chave_nfe_alfa(35, d, '0X0J92JY000196', 1, 888, 31888001), 'PORTARIA',
     d + interval '7 hours 40 minutes');
END $$;
