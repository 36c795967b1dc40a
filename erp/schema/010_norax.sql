-- Schema NORAX: the ERP's common objects. Company context, national-language settings, the clock,
-- number formatting, permission and text helpers, the error-message package and the two
-- session-private tables (IN-clause lists and session parameters).
--
-- Package procedures of the ERP are functions named schema.package_procedure; package variables
-- are session settings named schema.package.variable.

CREATE SCHEMA IF NOT EXISTS norax;
CREATE SCHEMA IF NOT EXISTS norax_fis;
CREATE SCHEMA IF NOT EXISTS norax_mat;
CREATE SCHEMA IF NOT EXISTS norax_ven;
CREATE SCHEMA IF NOT EXISTS norax_pcp;
CREATE SCHEMA IF NOT EXISTS norax_pec;

-- ---------------------------------------------------------------------------------------------
-- Clock

-- SYSDATE: the server's local date and time in whole seconds (Oracle's DATE has no fraction),
-- the same for every call within one statement, shifted by the setting norax.clock_offset (an
-- interval such as '3 hours' or '-1 day'; empty or unset = no shift) so that tests can move the
-- server's clock.
CREATE OR REPLACE FUNCTION norax.sysdate() RETURNS timestamp
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_offset text := nullif(btrim(current_setting('norax.clock_offset', true)), '');
BEGIN
  RETURN date_trunc('second', statement_timestamp()::timestamp)
         + coalesce(v_offset, '0')::interval;
END $$;

-- ---------------------------------------------------------------------------------------------
-- Company context and national-language settings (package NORAX.PKG_NORAX)

-- SET_EMPRESA: makes a company the current one of the database session (setting norax.empresa,
-- kept until the session ends or the company is set again). An unknown company is refused.
CREATE OR REPLACE FUNCTION norax.pkg_norax_set_empresa(p_codigo_empresa numeric) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  IF p_codigo_empresa IS NULL THEN
    RAISE EXCEPTION 'Empresa não informada!';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM norax_fis.empresa e WHERE e.codigo_empresa = p_codigo_empresa) THEN
    RAISE EXCEPTION 'Empresa % não cadastrada!', p_codigo_empresa;
  END IF;
  PERFORM set_config('norax.empresa', p_codigo_empresa::text, false);
END $$;

-- GET_EMPRESA: the session's current company; null while none was set.
CREATE OR REPLACE FUNCTION norax.pkg_norax_get_empresa() RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT nullif(current_setting('norax.empresa', true), '')::numeric
$$;

-- SET_NLS_PARAMETERS: the session's national-language parameters as the module expects them:
-- ISO dates, decimal point and thousands comma for numbers exchanged as text.
CREATE OR REPLACE FUNCTION norax.set_nls_parameters() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM set_config('datestyle', 'ISO, YMD', false);
  PERFORM set_config('norax.nls_numeric_characters', '.,', false);
  PERFORM set_config('norax.nls_date_format', 'YYYY-MM-DD HH24:MI:SS', false);
END $$;

-- ---------------------------------------------------------------------------------------------
-- Number formatting as Oracle's TO_CHAR(n, fmt [, nls])

-- PostgreSQL's number format models with two Oracle behaviours on top:
--  * a value that does not fit the model is written as '#' in every position of the result
--    (company 100 with '09' gives '###'; PostgreSQL alone gives ' ##');
--  * the third argument 'NLS_NUMERIC_CHARACTERS=''dg''' chooses the characters of D (decimal)
--    and G (group); without it the session's norax.nls_numeric_characters, else '.,', apply.
--    The characters are swapped in the result, so a model with D or G should not also carry
--    literal '.' or ',' of its own (Oracle refuses that mix as well).
CREATE OR REPLACE FUNCTION norax.to_char(p_valor numeric, p_formato text, p_nls text)
RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_resultado text;
  v_caracteres text;
  v_modelo text;
BEGIN
  IF p_valor IS NULL OR p_formato IS NULL THEN
    RETURN NULL;
  END IF;
  v_resultado := pg_catalog.to_char(p_valor, p_formato);
  IF strpos(v_resultado, '#') > 0 THEN
    RETURN repeat('#', length(v_resultado));
  END IF;
  v_caracteres := substring(coalesce(p_nls, '')
                            FROM '(?i)NLS_NUMERIC_CHARACTERS\s*=\s*''(..)''');
  IF v_caracteres IS NULL THEN
    v_caracteres := coalesce(nullif(current_setting('norax.nls_numeric_characters', true), ''),
                             '.,');
  END IF;
  IF length(v_caracteres) <> 2 OR v_caracteres = '.,' THEN
    RETURN v_resultado;
  END IF;
  -- Only D and G follow the NLS characters; look for them outside quoted literal text.
  v_modelo := upper(regexp_replace(p_formato, '"[^"]*"', '', 'g'));
  IF strpos(v_modelo, 'D') = 0 AND strpos(v_modelo, 'G') = 0 THEN
    RETURN v_resultado;
  END IF;
  RETURN translate(v_resultado, '.,', v_caracteres);
END $$;

CREATE OR REPLACE FUNCTION norax.to_char(p_valor numeric, p_formato text) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT norax.to_char(p_valor, p_formato, NULL)
$$;

-- Date-times keep PostgreSQL's own models (the same letters as Oracle's for the common ones).
CREATE OR REPLACE FUNCTION norax.to_char(p_valor timestamp, p_formato text) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT pg_catalog.to_char(p_valor, p_formato)
$$;

-- ---------------------------------------------------------------------------------------------
-- Text helpers

-- SO_NUMERO: the digits of a text, nothing else; null when there are none.
CREATE OR REPLACE FUNCTION norax.so_numero(p_texto text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT nullif(regexp_replace(coalesce(p_texto, ''), '[^0-9]', '', 'g'), '')
$$;

-- FORMATA_CNPJ: the digits padded with zeros on the left to 14 and written 99.999.999/9999-99;
-- null when the text has no digit; more than 14 digits are returned unformatted.
CREATE OR REPLACE FUNCTION norax.formata_cnpj(p_cnpj text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  d text := norax.so_numero(p_cnpj);
BEGIN
  IF d IS NULL THEN
    RETURN NULL;
  END IF;
  IF length(d) > 14 THEN
    RETURN d;
  END IF;
  d := lpad(d, 14, '0');
  RETURN substr(d, 1, 2) || '.' || substr(d, 3, 3) || '.' || substr(d, 6, 3) || '/' ||
         substr(d, 9, 4) || '-' || substr(d, 13, 2);
END $$;

-- FORMATA_CPF: the digits padded with zeros on the left to 11 and written 999.999.999-99; null
-- when the text has no digit; more than 11 digits are returned unformatted.
CREATE OR REPLACE FUNCTION norax.formata_cpf(p_cpf text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  d text := norax.so_numero(p_cpf);
BEGIN
  IF d IS NULL THEN
    RETURN NULL;
  END IF;
  IF length(d) > 11 THEN
    RETURN d;
  END IF;
  d := lpad(d, 11, '0');
  RETURN substr(d, 1, 3) || '.' || substr(d, 4, 3) || '.' || substr(d, 7, 3) || '-' ||
         substr(d, 10, 2);
END $$;

-- ---------------------------------------------------------------------------------------------
-- Company permissions per database user

CREATE TABLE IF NOT EXISTS norax.permissao_empresa_usuario (
  usuario varchar(63) NOT NULL,
  codigo_empresa numeric(4) NOT NULL,
  PRIMARY KEY (usuario, codigo_empresa)
);

-- PERMISSAO_EMPRESA: 1 when the logged-in database user (session_user, compared without regard
-- to case as Oracle's upper-case user names would be) may work with the company, else 0.
CREATE OR REPLACE FUNCTION norax.permissao_empresa(p_codigo_empresa numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN EXISTS (SELECT 1 FROM norax.permissao_empresa_usuario p
                            WHERE upper(p.usuario) = upper(session_user::text)
                              AND p.codigo_empresa = p_codigo_empresa)
              THEN 1 ELSE 0 END::numeric
$$;

-- ---------------------------------------------------------------------------------------------
-- Error messages (package NORAX.PKG_ERRO)

-- MENSAGEM_ERRO: the user's message inside a raw server error text: the first message line
-- without its severity ("ERROR:", "ERRO:", "FATAL:"), SQLSTATE code ("P0001:") or Oracle codes
-- ("ORA-20001:"), and without the DETAIL/HINT/CONTEXT/LINE lines that follow it. A text with
-- nothing left after that is returned trimmed as it came.
CREATE OR REPLACE FUNCTION norax.pkg_erro_mensagem_erro(p_erro text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_linha text;
  v_mensagem text := '';
  v_prefixo constant text :=
    '^\s*((ERROR|ERRO|FATAL|PANIC|WARNING|AVISO)\s*:\s*|[0-9A-Z]{5}\s*:\s*|ORA-[0-9]{5}\s*:\s*)';
BEGIN
  IF p_erro IS NULL THEN
    RETURN NULL;
  END IF;
  FOREACH v_linha IN ARRAY regexp_split_to_array(p_erro, E'\r?\n') LOOP
    EXIT WHEN v_mensagem <> '' AND
              v_linha ~ '^\s*(DETAIL|DETALHE|HINT|DICA|CONTEXT|CONTEXTO|LINE|LINHA|QUERY|CONSULTA|STATEMENT|COMANDO|ORA-06512|ORA-[0-9]{5}: (at|em) )';
    -- Several prefixes may stack ("ERROR:  P0001: ORA-20001: texto").
    WHILE v_linha ~ v_prefixo LOOP
      v_linha := regexp_replace(v_linha, v_prefixo, '');
    END LOOP;
    v_linha := btrim(v_linha);
    IF v_linha <> '' THEN
      v_mensagem := CASE WHEN v_mensagem = '' THEN v_linha ELSE v_mensagem || ' ' || v_linha END;
    END IF;
  END LOOP;
  IF v_mensagem = '' THEN
    RETURN btrim(p_erro);
  END IF;
  RETURN v_mensagem;
END $$;

-- ---------------------------------------------------------------------------------------------
-- Session-private rows
--
-- NORAX.CLAUSULA_IN and NORAX.NORAX_SESSION are, in the ERP, tables whose rows only the session
-- that wrote them sees. Here each is a view over a table whose rows carry a random token of the
-- session that wrote them (kept in the setting norax.session.token); the view shows the rows of
-- the current token only, and inserts and deletes through it work as on a table. Rows of
-- sessions that have ended are purged by the first insert of every new session: a row is stale
-- when no live backend has its process id and start time, so a process id reused by a new
-- session neither sees the old rows (other token) nor keeps them alive (other start time).

-- The token of this session, created on first use with the session's process id and start time.
-- Declared stable so that the views can use their token index; it has no effect other than
-- naming the session once.
CREATE OR REPLACE FUNCTION norax.sessao_token() RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_token text := nullif(current_setting('norax.session.token', true), '');
BEGIN
  IF v_token IS NULL THEN
    v_token := gen_random_uuid()::text;
    PERFORM set_config('norax.session.token', v_token, false);
    PERFORM set_config('norax.session.pid', pg_backend_pid()::text, false);
    PERFORM set_config('norax.session.inicio',
                       (SELECT to_char(a.backend_start AT TIME ZONE 'UTC',
                                       'YYYY-MM-DD"T"HH24:MI:SS.US')
                          FROM pg_stat_activity a WHERE a.pid = pg_backend_pid()), false);
  END IF;
  RETURN v_token;
END $$;

CREATE TABLE IF NOT EXISTS norax.clausula_in_sessao (
  token text NOT NULL,
  pid integer NOT NULL,
  inicio_sessao timestamptz,
  chave integer NOT NULL,
  numero numeric,
  data timestamp,
  caracter varchar(4000)
);
CREATE INDEX IF NOT EXISTS clausula_in_sessao_token ON norax.clausula_in_sessao (token, chave);

CREATE TABLE IF NOT EXISTS norax.norax_session_sessao (
  token text NOT NULL,
  pid integer NOT NULL,
  inicio_sessao timestamptz,
  name varchar(200) NOT NULL,
  c_value varchar(4000),
  n_value numeric,
  d_value timestamp
);
CREATE INDEX IF NOT EXISTS norax_session_sessao_token ON norax.norax_session_sessao (token, name);

-- Removes the rows of sessions that have ended, in every session-private table. Runs with the
-- rights of the schema's owner so that it sees the start time of other users' sessions; where
-- that is hidden, a row is kept while a backend with its process id lives.
CREATE OR REPLACE FUNCTION norax.sessao_purgar() RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  DELETE FROM norax.clausula_in_sessao s
   WHERE NOT EXISTS (SELECT 1 FROM pg_stat_activity a
                      WHERE a.pid = s.pid
                        AND (a.backend_start IS NULL OR a.backend_start = s.inicio_sessao));
  DELETE FROM norax.norax_session_sessao s
   WHERE NOT EXISTS (SELECT 1 FROM pg_stat_activity a
                      WHERE a.pid = s.pid
                        AND (a.backend_start IS NULL OR a.backend_start = s.inicio_sessao));
  IF to_regclass('norax_fis.inconsistencia_contabilizacao_sessao') IS NOT NULL THEN
    DELETE FROM norax_fis.inconsistencia_contabilizacao_sessao s
     WHERE NOT EXISTS (SELECT 1 FROM pg_stat_activity a
                        WHERE a.pid = s.pid
                          AND (a.backend_start IS NULL OR a.backend_start = s.inicio_sessao));
  END IF;
END $$;

-- Stamps a new row with the session's token, process id and start time (whatever the insert
-- gave), purging stale rows at the first insert of the session.
CREATE OR REPLACE FUNCTION norax.sessao_marcar_linha() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  NEW.token := norax.sessao_token();
  NEW.pid := current_setting('norax.session.pid')::integer;
  NEW.inicio_sessao := nullif(current_setting('norax.session.inicio'), '')::timestamp
                       AT TIME ZONE 'UTC';
  IF coalesce(current_setting('norax.session.purgado', true), '') <> NEW.token THEN
    PERFORM norax.sessao_purgar();
    PERFORM set_config('norax.session.purgado', NEW.token, false);
  END IF;
  RETURN NEW;
END $$;

DROP TRIGGER IF EXISTS clausula_in_sessao_marcar ON norax.clausula_in_sessao;
CREATE TRIGGER clausula_in_sessao_marcar BEFORE INSERT ON norax.clausula_in_sessao
  FOR EACH ROW EXECUTE FUNCTION norax.sessao_marcar_linha();
DROP TRIGGER IF EXISTS norax_session_sessao_marcar ON norax.norax_session_sessao;
CREATE TRIGGER norax_session_sessao_marcar BEFORE INSERT ON norax.norax_session_sessao
  FOR EACH ROW EXECUTE FUNCTION norax.sessao_marcar_linha();

-- The views the module and the host use. Inserting through them fills the token by trigger;
-- updates and deletes reach only the session's own rows.
CREATE OR REPLACE VIEW norax.clausula_in AS
  SELECT chave, numero, data, caracter
    FROM norax.clausula_in_sessao
   WHERE token = norax.sessao_token();

CREATE OR REPLACE VIEW norax.norax_session AS
  SELECT name, c_value, n_value, d_value
    FROM norax.norax_session_sessao
   WHERE token = norax.sessao_token();
