-- TO_CHAR of floating-point values (a layout's data query may give double precision columns):
-- the value is formatted as the decimal number it stands for, like a numeric one.
CREATE OR REPLACE FUNCTION norax.to_char(p_valor double precision, p_formato text, p_nls text)
RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT norax.to_char(p_valor::numeric, p_formato, p_nls)
$$;

CREATE OR REPLACE FUNCTION norax.to_char(p_valor double precision, p_formato text) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT norax.to_char(p_valor::numeric, p_formato, NULL)
$$;

DO $$
BEGIN
  IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'norax_user') THEN
    GRANT EXECUTE ON FUNCTION norax.to_char(double precision, text, text),
                              norax.to_char(double precision, text) TO norax_user;
  END IF;
END $$;
