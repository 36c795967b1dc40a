-- Online accounting of entry invoices and its inconsistency list (NORAX_FIS).
--
-- Closing an entry invoice (NORAX_MAT.NOTA_ENTRADA.SITUACAO becoming 'F') accounts it online.
-- An invoice whose supplier has no accounting account (FORNECEDOR.CONTA_CONTABIL) cannot be
-- accounted: the update fails with an error whose text carries "CTB_ONLINE", and the whole
-- statement is rolled back. The module then calls PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA,
-- which lists the inconsistencies in INCONSISTENCIA_CONTABILIZACAO (rows of the session only),
-- shows them, and clears them with ZERA_INCONSISTENCIA and a DELETE.
--
-- To make an accounting error happen: give an open invoice a supplier without CONTA_CONTABIL
-- and set its SITUACAO to 'F' (or call PKG_CONTABILIZACAO_ONLINE_CONTABILIZAR_NOTA with its
-- key).

CREATE TABLE IF NOT EXISTS norax_fis.inconsistencia_contabilizacao_sessao (
  token text NOT NULL,
  pid integer NOT NULL,
  inicio_sessao timestamptz,
  codigo_empresa numeric(4),
  data timestamp,
  chave varchar(60),
  especie varchar(10),
  documento varchar(60),
  descricao_erro varchar(4000)
);
CREATE INDEX IF NOT EXISTS inconsistencia_contabilizacao_sessao_token
  ON norax_fis.inconsistencia_contabilizacao_sessao (token);
DROP TRIGGER IF EXISTS inconsistencia_contabilizacao_sessao_marcar
  ON norax_fis.inconsistencia_contabilizacao_sessao;
CREATE TRIGGER inconsistencia_contabilizacao_sessao_marcar
  BEFORE INSERT ON norax_fis.inconsistencia_contabilizacao_sessao
  FOR EACH ROW EXECUTE FUNCTION norax.sessao_marcar_linha();

-- Session-private, like NORAX.CLAUSULA_IN: the module deletes it without a condition.
CREATE OR REPLACE VIEW norax_fis.inconsistencia_contabilizacao AS
  SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
    FROM norax_fis.inconsistencia_contabilizacao_sessao
   WHERE token = norax.sessao_token();

-- The inconsistencies that keep entry invoices from being accounted: one row per invoice not
-- yet closed or cancelled whose supplier has no accounting account, of the given company (all
-- companies when null).
CREATE OR REPLACE FUNCTION norax_fis.inconsistencias_contabeis(p_codigo_empresa numeric)
RETURNS TABLE (codigo_empresa numeric, data timestamp, chave text, especie text,
               documento text, descricao_erro text)
LANGUAGE sql STABLE AS $$
  SELECT ne.codigo_empresa,
         coalesce(ne.data_entrada, ne.data_emissao, norax.sysdate()),
         ne.sequencial_nota_entrada::text,
         'NFE',
         ne.nota_entrada::text || '/' || ne.serie,
         'Fornecedor ' || f.codigo_fornecedor::text || ' - ' || f.razao_social ||
           ' sem conta contábil para a contabilização on-line.'
    FROM norax_mat.nota_entrada ne
    JOIN norax_mat.fornecedor f ON f.codigo_fornecedor = ne.codigo_fornecedor
   WHERE nullif(btrim(f.conta_contabil), '') IS NULL
     AND ne.situacao NOT IN ('F', 'C')
     AND (p_codigo_empresa IS NULL OR ne.codigo_empresa = p_codigo_empresa)
$$;

-- PKG_CONTABILIZACAO_ONLINE.CONTABILIZAR_NOTA: accounts one entry invoice; fails with a
-- "CTB_ONLINE" error when its supplier has no accounting account.
CREATE OR REPLACE FUNCTION norax_fis.pkg_contabilizacao_online_contabilizar_nota(
  p_sequencial_nota_entrada numeric) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_nota record;
BEGIN
  SELECT ne.nota_entrada, ne.serie, f.codigo_fornecedor, f.razao_social, f.conta_contabil
    INTO v_nota
    FROM norax_mat.nota_entrada ne
    JOIN norax_mat.fornecedor f ON f.codigo_fornecedor = ne.codigo_fornecedor
   WHERE ne.sequencial_nota_entrada = p_sequencial_nota_entrada;
  IF FOUND AND nullif(btrim(v_nota.conta_contabil), '') IS NULL THEN
    RAISE EXCEPTION 'CTB_ONLINE: Inconsistências na contabilização on-line da Nota de Entrada %/% (fornecedor % sem conta contábil).',
      v_nota.nota_entrada, v_nota.serie, v_nota.codigo_fornecedor;
  END IF;
END $$;

CREATE OR REPLACE FUNCTION norax_fis.nota_entrada_contabilizar() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM norax_fis.pkg_contabilizacao_online_contabilizar_nota(NEW.sequencial_nota_entrada);
  RETURN NEW;
END $$;
DROP TRIGGER IF EXISTS nota_entrada_contabilizar ON norax_mat.nota_entrada;
CREATE TRIGGER nota_entrada_contabilizar
  AFTER UPDATE OF situacao ON norax_mat.nota_entrada
  FOR EACH ROW WHEN (NEW.situacao = 'F' AND OLD.situacao IS DISTINCT FROM 'F')
  EXECUTE FUNCTION norax_fis.nota_entrada_contabilizar();

-- PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA: replaces the session's inconsistency list with
-- the inconsistencies of the current company (all companies when none is set) and keeps their
-- count in the package state norax_fis.pkg_inconsistencia_contabil.quantidade.
CREATE OR REPLACE FUNCTION norax_fis.pkg_inconsistencia_contabil_grava_inconsistencia()
RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_quantidade integer;
BEGIN
  DELETE FROM norax_fis.inconsistencia_contabilizacao;
  INSERT INTO norax_fis.inconsistencia_contabilizacao
    (codigo_empresa, data, chave, especie, documento, descricao_erro)
  SELECT i.codigo_empresa, i.data, i.chave, i.especie, i.documento, i.descricao_erro
    FROM norax_fis.inconsistencias_contabeis(norax.pkg_norax_get_empresa()) i;
  GET DIAGNOSTICS v_quantidade = ROW_COUNT;
  PERFORM set_config('norax_fis.pkg_inconsistencia_contabil.quantidade', v_quantidade::text,
                     false);
END $$;

-- PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA: resets the package state (the stored rows are
-- deleted by the caller).
CREATE OR REPLACE FUNCTION norax_fis.pkg_inconsistencia_contabil_zera_inconsistencia()
RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM set_config('norax_fis.pkg_inconsistencia_contabil.quantidade', '0', false);
END $$;
