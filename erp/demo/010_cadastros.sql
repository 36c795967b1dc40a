-- Demo data, part 1: companies, users and their rights, suppliers, materials, units, delivery
-- places and fiscal document models. CNPJ and CPF check digits are computed here, so every
-- document number is valid.

CREATE FUNCTION pg_temp.cnpj(p_base text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  d text := p_base;
  pesos int[];
  soma int;
  resto int;
BEGIN
  FOREACH pesos SLICE 1 IN ARRAY ARRAY[[0,5,4,3,2,9,8,7,6,5,4,3,2],[6,5,4,3,2,9,8,7,6,5,4,3,2]] LOOP
    soma := 0;
    FOR i IN 1..length(d) LOOP
      soma := soma + substr(d, i, 1)::int * pesos[i + 13 - length(d)];
    END LOOP;
    resto := soma % 11;
    d := d || CASE WHEN resto < 2 THEN 0 ELSE 11 - resto END;
  END LOOP;
  RETURN d;
END $$;

CREATE FUNCTION pg_temp.cpf(p_base text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  d text := p_base;
  soma int;
  resto int;
BEGIN
  FOR k IN 0..1 LOOP
    soma := 0;
    FOR i IN 1..length(d) LOOP
      soma := soma + substr(d, i, 1)::int * (length(d) + 2 - i);
    END LOOP;
    resto := soma % 11;
    d := d || CASE WHEN resto < 2 THEN 0 ELSE 11 - resto END;
  END LOOP;
  RETURN d;
END $$;

-- Companies: 1 with a logo; 7 is captioned " 07"; 100 does not fit the caption's format ("###").
INSERT INTO norax_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cnpj, sif, logotipo)
VALUES
  (1, 'FRIGORIFICO NORAX S.A.', 'NORAX MATRIZ', pg_temp.cnpj('123456780001'), '1234',
   decode('iVBORw0KGgoAAAANSUhEUgAAAGAAAAAoCAIAAACO8WhuAAAAaElEQVR42u3aSQ0AIAwEwCrhUR0IQxcGwQE/jpDZVMGkTfbRGLJMIAAE6BhQz9w6gAABAgQI0E9ApbbHxwY5MUCAAAECBAgQIE1ak3ZigAABAgQIECBAmrQmbYMAAQIEyAMVIECArmYCeoNZ2E6/4N0AAAAASUVORK5CYII=',
          'base64')),
  (7, 'NORAX ALIMENTOS LTDA - FILIAL 07', 'NORAX FILIAL 07', pg_temp.cnpj('123456780007'), '4321',
   NULL),
  (100, 'NORAX CENTRO DE DISTRIBUICAO', 'NORAX CD', pg_temp.cnpj('123456780100'), NULL, NULL);

INSERT INTO norax_fis.modelo_documento_efd
  (codigo, descricao, especie_padrao, serie_padrao, formato_serie)
VALUES
  ('55', 'NOTA FISCAL ELETRONICA', 'NFE', '1', '990'),
  ('57', 'CONHECIMENTO DE TRANSPORTE ELETRONICO', 'CTE', '1', NULL),
  ('01', 'NOTA FISCAL MODELO 1/1A', 'NF', '1', NULL);

-- Users. The user who loads the demo (the one the demo runs as) may work with all three
-- companies and has rights rows; so has the role "conferente". The role "visitante" may log in
-- but has neither permissions nor rights. Roles have no password: the private cluster trusts
-- local connections. Where the loading user may not create roles, only its own rows are made.
DO $$
DECLARE
  r text;
BEGIN
  FOREACH r IN ARRAY ARRAY['conferente', 'visitante'] LOOP
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = r) THEN
      BEGIN
        EXECUTE format('CREATE ROLE %I LOGIN', r);
      EXCEPTION
        -- Roles belong to the whole server: another database's load may create it meanwhile.
        WHEN duplicate_object OR unique_violation THEN NULL;
        WHEN insufficient_privilege THEN RAISE NOTICE 'role % not created: %', r, SQLERRM;
      END;
    END IF;
    IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = r)
       AND EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'norax_user') THEN
      BEGIN
        EXECUTE format('GRANT norax_user TO %I', r);
      EXCEPTION
        WHEN duplicate_object OR unique_violation THEN NULL;
        WHEN insufficient_privilege OR object_not_in_prerequisite_state THEN
          RAISE NOTICE 'role % not granted norax_user: %', r, SQLERRM;
      END;
    END IF;
  END LOOP;
END $$;

INSERT INTO norax.permissao_empresa_usuario (usuario, codigo_empresa)
SELECT u, e
  FROM unnest(ARRAY[session_user::text, 'conferente']) u,
       unnest(ARRAY[1, 7, 100]) e
ON CONFLICT DO NOTHING;

INSERT INTO norax_mat.parametro_mat_conf_cega (codigo_empresa, usuario, liberar, conferir)
SELECT e, u, l, c
  FROM unnest(ARRAY[session_user::text, 'conferente']) u,
       (VALUES (1, 1, 1), (7, 1, 1), (100, NULL::int, 1)) AS d(e, l, c)
ON CONFLICT DO NOTHING;

INSERT INTO norax_mat.unidade_medida (codigo_unidade_medida, descricao) VALUES
  ('UN', 'UNIDADE'),
  ('KG', 'QUILOGRAMA'),
  ('L', 'LITRO'),
  ('RL', 'ROLO'),
  ('PR', 'PAR'),
  ('CX', 'CAIXA'),
  ('MIL', 'MILHEIRO'),
  ('M', 'METRO');

INSERT INTO norax_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao) VALUES
  (1, 1, 'ALMOXARIFADO CENTRAL'),
  (2, 1, 'ALMOXARIFADO EMBALAGENS'),
  (70, 7, 'ALMOXARIFADO FILIAL 07');

-- Materials: type 'M' (conferred) and others; 108 blocked, 109 blocked and released again.
INSERT INTO norax_mat.material
  (codigo_material, nome, codigo_unidade_medida, enderecamento, tipo_material, codigo_almoxarifado)
VALUES
  (101, 'CAIXA PAPELAO ONDULADO 60X40X20', 'UN', 'A-01-01', 'M', 2),
  (102, 'FILME STRETCH 500MM X 25 MICRAS', 'RL', 'A-01-02', 'M', 2),
  (103, 'ETIQUETA TERMICA 100X150', 'RL', 'A-02-01', 'M', 2),
  (104, 'SAL GROSSO REFINADO', 'KG', 'B-01-01', 'M', 1),
  (105, 'LUVA NITRILICA AZUL', 'PR', 'C-01-01', 'M', 1),
  (106, 'FACA DE DESOSSA 6 POLEGADAS', 'UN', 'C-02-01', 'M', 1),
  (107, 'DETERGENTE ALCALINO CLORADO', 'L', 'D-01-01', 'M', 1),
  (108, 'BOTA PVC BRANCA CANO LONGO', 'PR', 'C-03-01', 'M', 1),
  (109, 'AVENTAL PVC BRANCO', 'UN', 'C-03-02', 'M', 1),
  (110, 'SERVICO DE MANUTENCAO CAMARA FRIA', 'UN', NULL, 'S', NULL),
  (111, 'EMPILHADEIRA ELETRICA 2T', 'UN', NULL, 'P', NULL),
  (112, 'BANDEJA ISOPOR 2KG', 'UN', 'A-03-01', 'M', 2),
  (113, 'SACO VACUO 30X40', 'MIL', 'A-03-02', 'M', 2),
  (114, 'GANCHO INOX 8MM', 'UN', 'C-04-01', 'M', 70);

INSERT INTO norax_mat.historico_bloqueio_material (codigo_material, data, tipo, motivo, usuario)
VALUES
  (108, date_trunc('day', norax.sysdate()) - interval '30 days', 'B', 'FORNECEDOR DESCREDENCIADO',
   'SUPRIMENTOS'),
  (109, date_trunc('day', norax.sysdate()) - interval '20 days', 'B', 'LOTE COM DEFEITO',
   'SUPRIMENTOS'),
  (109, date_trunc('day', norax.sysdate()) - interval '5 days', 'D', 'LOTE SUBSTITUIDO',
   'SUPRIMENTOS');

-- Suppliers. 2 is a branch of 1 (same head office); 3 and 4 are unrelated companies; 5 a
-- carrier; 6 a person (CPF); 7 has no accounting account (closing its invoice fails the online
-- accounting).
INSERT INTO norax_mat.fornecedor
  (codigo_fornecedor, razao_social, cgc, cgc_matriz, tipo_pessoa, conta_contabil)
VALUES
  (1, 'FRIGOPACK EMBALAGENS LTDA', pg_temp.cnpj('112223330001'), NULL, 'J', '2.1.1.01.0001'),
  (2, 'FRIGOPACK EMBALAGENS LTDA - FILIAL SC', pg_temp.cnpj('112223330002'),
   pg_temp.cnpj('112223330001'), 'J', '2.1.1.01.0001'),
  (3, 'QUIMICA LIMPAX INDUSTRIA E COMERCIO LTDA', pg_temp.cnpj('445556660001'), NULL, 'J',
   '2.1.1.01.0003'),
  (4, 'EPI SEGURANCA DO TRABALHO S.A.', pg_temp.cnpj('778889990001'), NULL, 'J', '2.1.1.01.0004'),
  (5, 'TRANSPORTADORA RODOFRIO LTDA', pg_temp.cnpj('223334440001'), NULL, 'J', '2.1.1.01.0005'),
  (6, 'JOSE CARLOS DA SILVA', pg_temp.cpf('123456789'), NULL, 'F', '2.1.1.01.0006'),
  (7, 'DISTRIBUIDORA SALMAR LTDA', pg_temp.cnpj('556667770001'), NULL, 'J', NULL);

INSERT INTO norax_mat.local_entrega (sequencial_local_entrega, codigo_empresa, descricao_local)
VALUES
  (1, 1, 'DOCA 1 - ALMOXARIFADO CENTRAL'),
  (2, 1, 'DOCA 2 - EMBALAGENS'),
  (3, 7, 'RECEBIMENTO FILIAL 07'),
  (4, 100, 'DOCA UNICA CD');
