-- Rights checked by the server.
--  * The rights tables (NORAX.PERMISSAO_EMPRESA_USUARIO, NORAX_MAT.PARAMETRO_MAT_CONF_CEGA) and
--    the label layouts (NORAX_VEN.LAYOUT_EXP and its records and fields) are written by the role
--    NORAX_ADMIN only; NORAX_USER reads them.
--  * A purchase order, and the conference, release and redispatch rows of an order, are reached
--    only by a login with the right to the order's company (NORAX.PERMISSAO_EMPRESA). Rights are
--    those of session_user, the login: the module works under SET ROLE NORAX_USER, which changes
--    current_user only. A superuser login is beyond rights rows, as it is beyond grants.
--  * A refusal is SQLSTATE 42501 (insufficient_privilege) with a message for the user.

-- Whether the login of this session is a superuser.
CREATE OR REPLACE FUNCTION norax.sessao_superusuario() RETURNS boolean
LANGUAGE sql STABLE AS $$
  SELECT coalesce((SELECT r.rolsuper FROM pg_catalog.pg_roles r WHERE r.rolname = session_user),
                  false)
$$;

-- Refuses, with a message, an order of a company the login may not work with. Reads the order
-- with the owner's rights, since the order itself is hidden from such a login; an unknown order
-- passes (the caller reports it as it always did).
CREATE OR REPLACE FUNCTION norax_mat.verifica_permissao_ordem_compra(
  p_ano_ordem_compra numeric,
  p_numero_ordem_compra numeric) RETURNS void
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_empresa numeric;
BEGIN
  IF norax.sessao_superusuario() THEN
    RETURN;
  END IF;
  SELECT oc.codigo_empresa INTO v_empresa
    FROM norax_mat.ordem_compra oc
   WHERE oc.ano_ordem_compra = p_ano_ordem_compra
     AND oc.numero_ordem_compra = p_numero_ordem_compra;
  IF FOUND AND norax.permissao_empresa(v_empresa) <> 1 THEN
    RAISE EXCEPTION 'Usuário % sem permissão para a Empresa % (Ordem de Compra %/%)!',
      upper(session_user::text), v_empresa, p_ano_ordem_compra, p_numero_ordem_compra
      USING ERRCODE = 'insufficient_privilege';
  END IF;
END $$;

-- Orders: a login sees, locks and changes only those of its companies.
ALTER TABLE norax_mat.ordem_compra ENABLE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS ordem_compra_empresa ON norax_mat.ordem_compra;
-- Both tests are evaluated once per statement (an init plan and a hashed subplan), not per row.
CREATE POLICY ordem_compra_empresa ON norax_mat.ordem_compra
  USING ((SELECT norax.sessao_superusuario())
         OR codigo_empresa IN (SELECT p.codigo_empresa FROM norax.permissao_empresa_usuario p
                                WHERE upper(p.usuario) = upper(session_user::text)));

-- Rows that name an order (conferences, their items, releases, redispatch counts): every order a
-- statement writes, before or after, must be of the login's companies. Once per statement, over
-- the rows it wrote, so that bulk loads pay one check per order.
CREATE OR REPLACE FUNCTION norax_mat.verifica_permissao_linhas() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  r record;
BEGIN
  IF norax.sessao_superusuario() THEN
    RETURN NULL;
  END IF;
  IF TG_OP IN ('UPDATE', 'DELETE') THEN
    FOR r IN SELECT DISTINCT a.ano_ordem_compra, a.numero_ordem_compra FROM antigas a LOOP
      PERFORM norax_mat.verifica_permissao_ordem_compra(r.ano_ordem_compra, r.numero_ordem_compra);
    END LOOP;
  END IF;
  IF TG_OP IN ('INSERT', 'UPDATE') THEN
    FOR r IN SELECT DISTINCT n.ano_ordem_compra, n.numero_ordem_compra FROM novas n LOOP
      PERFORM norax_mat.verifica_permissao_ordem_compra(r.ano_ordem_compra, r.numero_ordem_compra);
    END LOOP;
  END IF;
  RETURN NULL;
END $$;

DO $$
DECLARE
  t text;
BEGIN
  FOREACH t IN ARRAY ARRAY['conferencia_fisica_oc', 'item_conferencia_fisica_oc',
                           'liberacao_confere_fisica', 'ordem_compra_redespacho'] LOOP
    -- A trigger with transition tables takes one event.
    EXECUTE format('DROP TRIGGER IF EXISTS %I ON norax_mat.%I', t || '_permissao_insere', t);
    EXECUTE format('CREATE TRIGGER %I AFTER INSERT ON norax_mat.%I REFERENCING NEW TABLE AS novas '
                   'FOR EACH STATEMENT EXECUTE FUNCTION norax_mat.verifica_permissao_linhas()',
                   t || '_permissao_insere', t);
    EXECUTE format('DROP TRIGGER IF EXISTS %I ON norax_mat.%I', t || '_permissao_altera', t);
    EXECUTE format('CREATE TRIGGER %I AFTER UPDATE ON norax_mat.%I '
                   'REFERENCING OLD TABLE AS antigas NEW TABLE AS novas '
                   'FOR EACH STATEMENT EXECUTE FUNCTION norax_mat.verifica_permissao_linhas()',
                   t || '_permissao_altera', t);
    EXECUTE format('DROP TRIGGER IF EXISTS %I ON norax_mat.%I', t || '_permissao_exclui', t);
    EXECUTE format('CREATE TRIGGER %I AFTER DELETE ON norax_mat.%I REFERENCING OLD TABLE AS antigas '
                   'FOR EACH STATEMENT EXECUTE FUNCTION norax_mat.verifica_permissao_linhas()',
                   t || '_permissao_exclui', t);
  END LOOP;
END $$;

-- GERA_CONFERENCIA_FISICA_OC as in 130_conferencia_liberacao_unica.sql, refusing first an order of
-- a company the login may not work with.
CREATE OR REPLACE FUNCTION norax_mat.gera_conferencia_fisica_oc(
  p_ano_ordem_compra numeric,
  p_numero_ordem_compra numeric,
  p_id_liberacao_confere_fisica numeric,
  p_situacao text,
  INOUT p_id_conferencia_fisica_oc numeric)
LANGUAGE plpgsql AS $$
DECLARE
  v_aprovado text;
  v_situacao text := upper(nullif(btrim(coalesce(p_situacao, '')), ''));
  v_id numeric;
  v_conferencia_liberacao numeric;
BEGIN
  PERFORM norax_mat.verifica_permissao_ordem_compra(p_ano_ordem_compra, p_numero_ordem_compra);
  SELECT oc.aprovado INTO v_aprovado
    FROM norax_mat.ordem_compra oc
   WHERE oc.ano_ordem_compra = p_ano_ordem_compra
     AND oc.numero_ordem_compra = p_numero_ordem_compra;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Ordem de Compra %/% não encontrada!', p_ano_ordem_compra, p_numero_ordem_compra;
  END IF;
  IF v_aprovado IS DISTINCT FROM 'S' THEN
    RAISE EXCEPTION 'Ordem de Compra %/% não está aprovada!', p_ano_ordem_compra,
      p_numero_ordem_compra;
  END IF;
  v_situacao := coalesce(v_situacao, 'E');
  IF v_situacao NOT IN ('A', 'E', 'F', 'C') THEN
    RAISE EXCEPTION 'Situação % inválida para a Conferência Física!', v_situacao;
  END IF;

  IF coalesce(p_id_liberacao_confere_fisica, 0) > 0 THEN
    -- Locked, so that of two sessions conferring one released order the second sees the first's
    -- conference on the row.
    SELECT lcf.id_conferencia_fisica_oc INTO v_conferencia_liberacao
      FROM norax_mat.liberacao_confere_fisica lcf
     WHERE lcf.id_liberacao_confere_fisica = p_id_liberacao_confere_fisica
       AND lcf.ano_ordem_compra = p_ano_ordem_compra
       AND lcf.numero_ordem_compra = p_numero_ordem_compra
       FOR UPDATE;
    IF NOT FOUND THEN
      RAISE EXCEPTION 'Liberação % não encontrada para a Ordem de Compra %/%!',
        p_id_liberacao_confere_fisica, p_ano_ordem_compra, p_numero_ordem_compra;
    END IF;
    IF EXISTS (SELECT 1
                 FROM norax_mat.conferencia_fisica_oc c
                WHERE c.id_conferencia_fisica_oc = v_conferencia_liberacao
                  AND c.ano_ordem_compra = p_ano_ordem_compra
                  AND c.numero_ordem_compra = p_numero_ordem_compra) THEN
      RAISE EXCEPTION 'A Liberação % da Ordem de Compra %/% já pertence à Conferência Física %!',
        p_id_liberacao_confere_fisica, p_ano_ordem_compra, p_numero_ordem_compra,
        v_conferencia_liberacao;
    END IF;
  END IF;

  v_id := nextval('norax_mat.sq_conferencia_fisica_oc');
  INSERT INTO norax_mat.conferencia_fisica_oc
    (id_conferencia_fisica_oc, ano_ordem_compra, numero_ordem_compra, situacao,
     usuario_criacao, data_criacao, origem_receb_parcial)
  VALUES (v_id, p_ano_ordem_compra, p_numero_ordem_compra, v_situacao,
          session_user, norax.sysdate(), 0);

  INSERT INTO norax_mat.item_conferencia_fisica_oc
    (id_item_conferencia_fisica_oc, id_conferencia_fisica_oc, ano_ordem_compra,
     numero_ordem_compra, codigo_material, quantidade_pedida, origem)
  SELECT nextval('norax_mat.sq_item_conferencia_fisica_oc'), v_id, p_ano_ordem_compra,
         p_numero_ordem_compra, i.codigo_material, i.quantidade, 'A'
    FROM (SELECT ioc.codigo_material, sum(ioc.quantidade) quantidade
            FROM norax_mat.item_ordem_compra ioc
           WHERE ioc.ano_ordem_compra = p_ano_ordem_compra
             AND ioc.numero_ordem_compra = p_numero_ordem_compra
           GROUP BY ioc.codigo_material
           ORDER BY ioc.codigo_material) i;

  IF coalesce(p_id_liberacao_confere_fisica, 0) > 0 THEN
    UPDATE norax_mat.liberacao_confere_fisica lcf
       SET id_conferencia_fisica_oc = v_id
     WHERE lcf.id_liberacao_confere_fisica = p_id_liberacao_confere_fisica
       AND lcf.ano_ordem_compra = p_ano_ordem_compra
       AND lcf.numero_ordem_compra = p_numero_ordem_compra;
    IF NOT FOUND THEN
      RAISE EXCEPTION 'Liberação % não encontrada para a Ordem de Compra %/%!',
        p_id_liberacao_confere_fisica, p_ano_ordem_compra, p_numero_ordem_compra;
    END IF;
  END IF;

  p_id_conferencia_fisica_oc := v_id;
END $$;

-- GERA_ORDEM_COMPRA_REDESPACHO as in 070_norax_mat_conferencia.sql, refusing first an order of a
-- company the login may not work with.
CREATE OR REPLACE FUNCTION norax_mat.gera_ordem_compra_redespacho(
  p_ano_ordem_compra numeric,
  p_numero_ordem_compra numeric) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM norax_mat.verifica_permissao_ordem_compra(p_ano_ordem_compra, p_numero_ordem_compra);
  PERFORM 1
     FROM norax_mat.ordem_compra oc
    WHERE oc.ano_ordem_compra = p_ano_ordem_compra
      AND oc.numero_ordem_compra = p_numero_ordem_compra
      FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Ordem de Compra %/% não encontrada!', p_ano_ordem_compra, p_numero_ordem_compra;
  END IF;

  INSERT INTO norax_mat.ordem_compra_redespacho
    (id_ordem_compra_redespacho, ano_ordem_compra, numero_ordem_compra, codigo_material,
     quantidade)
  SELECT nextval('norax_mat.sq_ordem_compra_redespacho'), p_ano_ordem_compra,
         p_numero_ordem_compra, i.codigo_material, i.quantidade
    FROM (SELECT ioc.codigo_material, sum(ioc.quantidade) quantidade
            FROM norax_mat.item_ordem_compra ioc
           WHERE ioc.ano_ordem_compra = p_ano_ordem_compra
             AND ioc.numero_ordem_compra = p_numero_ordem_compra
             AND NOT EXISTS (SELECT 1 FROM norax_mat.ordem_compra_redespacho r
                              WHERE r.ano_ordem_compra = ioc.ano_ordem_compra
                                AND r.numero_ordem_compra = ioc.numero_ordem_compra
                                AND r.codigo_material = ioc.codigo_material)
           GROUP BY ioc.codigo_material
           ORDER BY ioc.codigo_material) i;
END $$;

-- SETAR_DATA_UTILIZACAO as in 040_norax_ven.sql, with the owner's rights: every user who prints
-- records the use, though only administrators write layouts.
CREATE OR REPLACE FUNCTION norax_ven.pkg_layout_exp_setar_data_utilizacao(p_id_layout_exp numeric)
RETURNS void
LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  UPDATE norax_ven.layout_exp
     SET data_utilizacao = norax.sysdate(),
         usuario_utilizacao = session_user,
         quantidade_utilizacao = quantidade_utilizacao + 1
   WHERE id_layout_exp = p_id_layout_exp
$$;

-- The administrator role, created where the loading user may create roles (roles belong to the
-- whole server). It writes the rights and the layouts; NORAX_USER keeps reading them.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'norax_admin') THEN
    BEGIN
      CREATE ROLE norax_admin NOLOGIN;
    EXCEPTION
      WHEN duplicate_object OR unique_violation THEN NULL;
      WHEN insufficient_privilege THEN RAISE NOTICE 'role norax_admin not created: %', SQLERRM;
    END;
  END IF;
  IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'norax_user') THEN
    REVOKE INSERT, UPDATE, DELETE, TRUNCATE
      ON norax.permissao_empresa_usuario, norax_mat.parametro_mat_conf_cega,
         norax_ven.layout_exp, norax_ven.layout_exp_registro, norax_ven.layout_exp_campo
      FROM norax_user;
    REVOKE USAGE, UPDATE
      ON SEQUENCE norax_ven.sq_layout_exp, norax_ven.sq_layout_exp_registro,
                  norax_ven.sq_layout_exp_campo
      FROM norax_user;
    GRANT SELECT
      ON norax.permissao_empresa_usuario, norax_mat.parametro_mat_conf_cega,
         norax_ven.layout_exp, norax_ven.layout_exp_registro, norax_ven.layout_exp_campo
      TO norax_user;
  END IF;
  IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'norax_admin') THEN
    GRANT USAGE ON SCHEMA norax, norax_fis, norax_mat, norax_ven TO norax_admin;
    GRANT SELECT, INSERT, UPDATE, DELETE
      ON norax.permissao_empresa_usuario, norax_mat.parametro_mat_conf_cega,
         norax_ven.layout_exp, norax_ven.layout_exp_registro, norax_ven.layout_exp_campo
      TO norax_admin;
    GRANT USAGE, SELECT
      ON SEQUENCE norax_ven.sq_layout_exp, norax_ven.sq_layout_exp_registro,
                  norax_ven.sq_layout_exp_campo
      TO norax_admin;
    -- Who is named in a rights row is found among the companies and the logins.
    GRANT SELECT ON norax_fis.empresa TO norax_admin;
  END IF;
END $$;
